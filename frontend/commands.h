// frontend/commands.h: the words of GO, POSITION and perft, read into the typed
// operations of the layers below.
#pragma once
#include <string_view>

// GO's words (the text after GO) into SearchLimits and PonderSearch, after
// ResetSearchLimits; keywords in any case and order, a later repetition winning, any
// other word skipped. A number word that is not a decimal integer is diagnosed and leaves
// its field as it was; the words after searchmoves up to the next keyword name the root
// moves, and one that is no legal move is diagnosed and ignored.
void ReadGoWords(std::string_view words);
// POSITION [STARTPOS | FEN <up to six words, ending at "moves">] [moves ...]. A move
// that is malformed, matches no generated move or leaves the mover's king attacked, or a
// FEN that cannot be loaded, is diagnosed and ends the process with status 1.
void ReadPositionWords(std::string_view words);
// perft <depth>: a depth 1..MaxPerftDepth for PerftCommand; any other word is refused
// with a diagnostic.
void ReadPerftWords(std::string_view words);
