// search/tablebase.cpp: Syzygy tables through the Fathom library, whose header no other
// file includes.
#include "search/tablebase.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "base/console.h"
#include "base/score.h"
#include "platform/platform.h"
#include "position/genmoves.h"
#include "position/movemake.h"
#include "search/limits.h"
#include "search/threadstate.h"

extern "C" {
#include <tbprobe.h>
}

const bool TablebasesBuilt = true;

namespace {

// The library maps each table the first time a probe needs it, and the packaged build
// takes no lock of its own while it does: the threads' probes take turns.
std::mutex ProbeMutex;

// A position as the library reads it: a bitboard per colour and per piece type, squares
// numbered a1 = 0 .. h8 = 63.
struct TablePosition {
    std::uint64_t colour[2];
    std::uint64_t type[7];  // [PieceType]; [NoPiece] unused
    unsigned ep;            // the en-passant square, 0 for none
    bool whiteToMove;
    int pieces;
};

constexpr int FiftyMovePlies = 100;  // plies without a capture or pawn move that draw

constexpr unsigned TableSquare(Square s) { return unsigned((s >> 4) * 8 + (s & 7)); }

void ReadPosition(const PositionState& pos, const PlyState& node, TablePosition& p) {
    p = TablePosition{};
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            const Piece cell = pos.board[rank * 16 + file];
            if (cell == Empty) continue;
            const std::uint64_t bit = std::uint64_t(1) << (rank * 8 + file);
            p.colour[(cell & BlackBit) != 0 ? Black : White] |= bit;
            p.type[TypeOf(cell)] |= bit;
            ++p.pieces;
        }
    }
    p.ep = node.epSquare == NoSquare ? 0 : TableSquare(node.epSquare);
    p.whiteToMove = node.side == White;
}

unsigned ProbeWdl(const TablePosition& p) {
    std::lock_guard<std::mutex> lock(ProbeMutex);
    return tb_probe_wdl(p.colour[White], p.colour[Black], p.type[King], p.type[Queen], p.type[Rook],
                        p.type[Bishop], p.type[Knight], p.type[Pawn], 0, 0, p.ep, p.whiteToMove);
}

// A verdict on the scale 0 (loss) .. 4 (win), for the side it is given for, as the
// options read it: with the fifty-move rule off a cursed win is a win, a blessed loss
// a loss.
int Verdict(unsigned wdl) {
    if (!ProbeFiftyMoves) {
        if (wdl == TB_CURSED_WIN) return TB_WIN;
        if (wdl == TB_BLESSED_LOSS) return TB_LOSS;
    }
    return int(wdl);
}

// A root move's verdict under the fifty-move rule from its distance to the next capture,
// pawn move or mate (plies, the move included) and the root's clock. The library's
// distances may be one ply short (a table of wins counted in moves), so a win or loss
// counts as one within the rule only with a ply to spare (otherwise a win it calls safe
// can reach the hundredth ply a move before its mate); a move that resets the clock or
// mates needs none.
unsigned FiftyMoveVerdict(unsigned wdl, unsigned dtz, unsigned clock) {
    const bool inTime = dtz <= 1 ? clock < unsigned(FiftyMovePlies) : dtz + clock <= unsigned(FiftyMovePlies) - 1;
    if (wdl == TB_WIN || wdl == TB_CURSED_WIN) return inTime ? TB_WIN : TB_CURSED_WIN;
    if (wdl == TB_LOSS || wdl == TB_BLESSED_LOSS) return inTime ? TB_LOSS : TB_BLESSED_LOSS;
    return wdl;
}

// Sum of the material fields above which a position surely has more than pieces pieces
// (two kings and queens), so that most nodes are turned away without a look at the board.
inline bool MayHaveFewPieces(const PlyState& node, int pieces) {
    return node.material[White] + node.material[Black] <= (pieces - 2) * PieceValue[Queen];
}

void CountHit() {
    SearchThreadState& t = ThisThread();
    t.tableHits.store(t.tableHits.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The folders of the list that are no folder that can be read, quoted and joined by
// commas; "" when every one can be.
std::string UnreadableFolders(const std::string& folders) {
    std::string unreadable;
    std::string_view rest = folders;
    while (!rest.empty()) {
        const std::size_t end = rest.find(PathListSeparator());
        const std::string folder(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (folder.empty()) continue;
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            unreadable += (unreadable.empty() ? "'" : ", '") + folder + "'";
    }
    return unreadable;
}

// Ranks the root moves by the DTZ tables; false when a table is missing.
bool RankByDtz(const TablePosition& p, const PlyState& root, int verdicts[]) {
    unsigned results[TB_MAX_MOVES];
    unsigned found;
    {
        std::lock_guard<std::mutex> lock(ProbeMutex);
        found = tb_probe_root(p.colour[White], p.colour[Black], p.type[King], p.type[Queen], p.type[Rook],
                              p.type[Bishop], p.type[Knight], p.type[Pawn], root.halfMoves, 0, p.ep,
                              p.whiteToMove, results);
    }
    if (found == TB_RESULT_FAILED || found == TB_RESULT_CHECKMATE || found == TB_RESULT_STALEMATE) return false;
    const PositionState& pos = ThisPosition();
    for (int i = 0; i < TB_MAX_MOVES && results[i] != TB_RESULT_FAILED; ++i) {
        const unsigned r = results[i];
        const unsigned promotes = TB_GET_PROMOTES(r);
        for (int slot = 1; slot <= root.moveCount; ++slot) {
            const Move m = pos.moves.moves[FirstSlot(0) + slot - 1];
            if (TableSquare(FromOf(m)) != TB_GET_FROM(r) || TableSquare(ToOf(m)) != TB_GET_TO(r)) continue;
            const PieceType promotion = PromotionOf(m);
            if (promotion != (promotes == TB_PROMOTES_NONE ? NoPiece : PieceType(Queen + promotes - 1))) continue;
            verdicts[slot] = Verdict(FiftyMoveVerdict(TB_GET_WDL(r), TB_GET_DTZ(r), root.halfMoves));
        }
    }
    return true;
}

// Ranks the root moves by the WDL tables of the positions they lead to; false when one
// of them has no table.
bool RankByWdl(int verdicts[]) {
    PositionState& pos = ThisPosition();
    const PlyState& root = pos.plies[0];
    for (int slot = 1; slot <= root.moveCount; ++slot) {
        const Move m = pos.moves.moves[FirstSlot(0) + slot - 1];
        if (!MakeMove(m, 0)) continue;
        TablePosition child;
        ReadPosition(pos, pos.plies[1], child);
        const unsigned wdl = ProbeWdl(child);
        UnmakeMove(m, 0);
        if (wdl == TB_RESULT_FAILED) return false;
        verdicts[slot] = TB_WIN - Verdict(wdl);
    }
    return true;
}

}  // namespace

void SetSyzygyPath(std::string_view folders) {
    std::string list(folders);
    if (list == "<empty>") list.clear();
    TablebasePieces = 0;
    const bool loaded = tb_init(list.c_str());
    if (list.empty()) return;
    if (loaded) TablebasePieces = int(TB_LARGEST);
    const std::string unreadable = UnreadableFolders(list);
    if (TablebasePieces != 0) {
        if (!unreadable.empty())
            Diagnose("setoption: SyzygyPath: no folder " + unreadable + "; the others' tables are probed");
        return;
    }
    tb_init("");
    Diagnose(
        "setoption: SyzygyPath '" + list + "' " +
        (unreadable.empty() ? "holds no Syzygy table" : "holds no Syzygy table (no folder " + unreadable + ")") +
        "; no tables are probed");
}

void TakeTablebaseOptions() {
    ProbeLimit = SyzygyProbeLimit;
    ProbeDepth = SyzygyProbeDepth;
    ProbeFiftyMoves = SyzygyFiftyMoves;
}

void BeginTablebaseSearch(bool probes) {
    ProbePieces = probes ? std::min(TablebasePieces, ProbeLimit) : 0;
    RootTableRanked = false;
    LoopThreadState.tableHits.store(0, std::memory_order_relaxed);
    if (ProbePieces == 0) return;
    PositionState& pos = ThisPosition();
    PlyState& root = pos.plies[0];
    if (root.castling != 0 || !MayHaveFewPieces(root, ProbePieces)) return;
    TablePosition p;
    ReadPosition(pos, root, p);
    if (p.pieces > ProbePieces) return;

    GenerateMoves(0);
    int verdicts[SlotsPerPly + 1];
    for (int slot = 1; slot <= root.moveCount; ++slot) verdicts[slot] = -1;  // illegal, or not ranked
    if (!RankByDtz(p, root, verdicts) && !RankByWdl(verdicts)) return;
    CountHit();

    // The best verdict among the moves searchmoves allows; those that reach it are kept.
    int best = -1;
    for (int slot = 1; slot <= root.moveCount; ++slot) {
        const Move m = pos.moves.moves[FirstSlot(0) + slot - 1];
        if (verdicts[slot] > best && RootMoveAllowed(m)) best = verdicts[slot];
    }
    if (best < 0) return;
    for (int slot = 1; slot <= root.moveCount; ++slot) RootTableKeeps[slot] = verdicts[slot] == best;
    RootTableRanked = true;
}

bool ProbeNode(const PositionState& pos, std::uint8_t ply, std::int32_t& score, std::uint8_t& bound) {
    const PlyState& node = pos.plies[ply];
    if (!MayHaveFewPieces(node, ProbePieces)) return false;
    TablePosition p;
    ReadPosition(pos, node, p);
    if (p.pieces > ProbePieces) return false;
    const unsigned wdl = ProbeWdl(p);
    if (wdl == TB_RESULT_FAILED) return false;
    CountHit();
    const int verdict = Verdict(wdl);
    if (verdict == TB_WIN) {
        score = TablebaseWinScore - ply;
        bound = LowerBound;
    } else if (verdict == TB_LOSS) {
        score = ply - TablebaseWinScore;
        bound = UpperBound;
    } else {
        score = 0;
        bound = ExactBound;
    }
    return true;
}
