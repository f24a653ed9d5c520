// frontend/commands.h: the words of GO, POSITION and perft, read into the typed
// operations of the layers below.
#pragma once
#include <string_view>

// GO's words (the text after GO) into SearchLimits and PonderSearch, after
// ResetSearchLimits; keywords in any case and order, a later repetition winning, the
// words that are no keyword skipped with one diagnostic. Numbers mean what they say:
// depth, mate and movestogo above 255 are 255, a fraction is dropped, beyond 32 bits is
// the nearest 32-bit value; a word that is no number (a keyword included), or a negative
// depth, mate, movestogo or nodes, leaves its keyword out as if absent; each diagnosed.
// The words after searchmoves up to the next keyword name the root moves, and one that
// is no legal move is diagnosed and ignored.
void ReadGoWords(std::string_view words);
// POSITION [STARTPOS | FEN <up to six words, ending at "moves">] [moves ...]. A move
// that is malformed, matches no generated move or leaves the mover's king attacked, or a
// FEN that cannot be loaded, is diagnosed (the FEN with its reason) and ends the process
// with status 1. Diagnosed and otherwise as always: a first word that is neither, a word
// after the position that is not "moves" (skipped), each FEN field read otherwise than
// written.
void ReadPositionWords(std::string_view words);
// perft <depth>: a depth 1..MaxPerftDepth for PerftCommand; any other word is refused
// with a diagnostic.
void ReadPerftWords(std::string_view words);
