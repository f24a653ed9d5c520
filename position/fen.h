// position/fen.h: loading a FEN, the game's repetition history and the game's moves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "position/move.h"

// The start position: loaded at start-up, by UCINEWGAME and by POSITION STARTPOS.
inline constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Keys of the positions reached by POSITION's moves since the last pawn move, capture
// or promotion, oldest first; keys[0] is unused. Beyond the capacity the oldest key
// is dropped. Written by the command loop only; read by the search's repetition test.
constexpr int GameHistoryCapacity = 1024;
struct GameHistoryKeys {
    int count;                                    // keys held in keys[1..count]
    std::uint64_t keys[GameHistoryCapacity + 1];  // [0] unused
};
extern GameHistoryKeys GameHistory;

// The most a loaded or played half-move clock counts: far beyond the draw at 100, and
// far enough below the field's range that the search's moves never wrap it.
constexpr std::uint16_t ClockCeiling = 10000;

// What a load found: why the FEN was refused (empty when it loaded), and, when it loaded,
// each field read otherwise than written (a side word that is neither w nor b, characters
// that are no pieces, a short rank, an en-passant field or a clock that is dropped, a
// castling letter that names no right), one text each.
struct FenReport {
    std::string refusal;
    std::vector<std::string> notes;
};

// Loads the FEN into the Board and record 0 and empties the GameHistory. Returns false,
// leaving the Board, record 0 and the GameHistory as they were, for a position that
// cannot be searched: a rank of more than eight squares, not exactly one king of each
// colour, or the side not to move in check. An en-passant field that does not name an
// empty square behind an enemy pawn that has just double-stepped loads as NoSquare. The
// half-move clock is read (0 when absent or not a number); the move number is not.
// With chess960 the castling field takes either shuffled-back-rank form and the game
// castles by the king taking its own rook (position/castling.h); TEST and bench load
// standard chess. In standard chess the castling field may also name the corner rooks
// of a king on its start square by their files (HAha for KQkq). With a report, it gets
// what the load found.
bool LoadFen(std::string_view text, bool chess960 = false, FenReport* report = nullptr);

// UCI_Chess960: whether POSITION and UCINEWGAME load their positions with chess960.
extern bool Chess960Option;

// Appends the key of record 0 after a played move (irreversible moves restart the list).
void RecordGameMove(Move move);

// The legal move of record 0 that a move text names (e2e4, e7e8q), as POSITION reads
// it; NoMove for a text that is no legal move here. Uses ply 0's move list.
Move LegalMoveOfText(const std::string& text);

// How a move text of POSITION's fared.
enum class MovePlay : std::uint8_t { Played, NotTwoSquares, NoSuchMove, LeavesKingAttacked };
// Plays the move a text names (e2e4, e7e8q, in any case) on record 0 as a game move: the
// made position becomes record 0 (its half-move clock at most ClockCeiling) and its key
// joins the GameHistory. Of several generated moves with the text's squares and
// promotion the last in generation order is played. Anything but Played leaves the
// position as it was.
MovePlay PlayMoveText(std::string_view text);
