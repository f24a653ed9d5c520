// position/fen.cpp: FEN loading, the game history and the game's moves.
#include "position/fen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/words.h"
#include "position/attack.h"
#include "position/castling.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"

GameHistoryKeys GameHistory;
bool Chess960Option = false;

namespace {

Piece PieceOfLetter(char letter) {
    switch (letter) {
        case 'K': return WhiteKing;
        case 'Q': return WhiteQueen;
        case 'R': return WhiteRook;
        case 'B': return WhiteBishop;
        case 'N': return WhiteKnight;
        case 'P': return WhitePawn;
        case 'k': return BlackKing;
        case 'q': return BlackQueen;
        case 'r': return BlackRook;
        case 'b': return BlackBishop;
        case 'n': return BlackKnight;
        case 'p': return BlackPawn;
        default: return Empty;
    }
}

const char* const ColourNames[2] = {"white", "black"};

// Places the placement field on the (already emptied) Board and fills material, king
// and queen squares of record 0. False, with the reason in refusal, when a rank runs
// past the h-file or the kings are not one of each colour; what it reads otherwise
// than written goes to notes.
// (Kept out of line, as are the other readers of the fields that name what they drop:
// the texts of the notes stay out of LoadFen's own code; inlined, the program measured
// about 2 % slower in bench, by code placement alone.)
[[gnu::noinline]] bool PlacePieces(std::string placement, std::string& refusal, std::vector<std::string>& notes) {
    PlyState& state = PlyStack[0];
    int kings[2] = {0, 0};
    std::string others;  // characters that are no piece and no digit
    for (int rank = 7; rank >= 0; --rank) {
        if (placement.empty()) {
            notes.push_back("the FEN's placement ends at rank " + std::to_string(rank + 2) +
                            "; the ranks below it are empty");
            break;
        }
        const std::string part = NextWord(placement, '/');
        int file = 0;
        for (const char ch : part) {
            if (ch >= '1' && ch <= '9') {
                file += ch - '1';
            } else if (const Piece piece = PieceOfLetter(ch); piece != Empty) {
                if (file > 7) {
                    refusal =
                        "rank " + std::to_string(rank + 1) + " " + Quoted(part) + " has more than eight squares";
                    return false;
                }
                Board[rank * 16 + file] = piece;
            } else if (others.find(ch) == std::string::npos) {
                others.push_back(ch);
            }
            // An empty cell adds nothing, so only the square just placed counts.
            if (file <= 7) {
                const Square s = Square(rank * 16 + file);
                const Piece cell = Board[s];
                const int colour = cell & BlackBit ? Black : White;
                if (TypeOf(cell) == King) {
                    state.kingSquare[colour] = s;
                    ++kings[colour];
                } else {
                    if (TypeOf(cell) == Queen) state.queenSquare[colour] = s;
                    state.material[colour] += PieceValue[TypeOf(cell)];
                }
            }
            ++file;
        }
        if (file > 8) {
            refusal = "rank " + std::to_string(rank + 1) + " " + Quoted(part) + " has " + std::to_string(file) +
                      " squares, more than eight";
            return false;
        }
        if (file < 8)
            notes.push_back("the FEN's rank " + std::to_string(rank + 1) + " " + Quoted(part) + " has " +
                            std::to_string(file) + " squares; the rest of it is empty");
    }
    if (!placement.empty()) notes.push_back("the FEN's ranks beyond the eighth are not read");
    if (!others.empty())
        notes.push_back("the FEN's placement characters " + Quoted(others) +
                        " are no pieces; each leaves one square empty");
    for (const int colour : {White, Black}) {
        if (kings[colour] == 1) continue;
        refusal = kings[colour] == 0 ? std::string("no ") + ColourNames[colour] + " king"
                                     : std::to_string(kings[colour]) + " " + ColourNames[colour] + " kings";
        return false;
    }
    return true;
}

// The castling field of standard chess: K, Q, k and q, and the file letters of the corner
// rooks of a king on its start square (HAha, as some GUIs write it) for the same rights.
// Any other letter, '-' aside, is dropped and named in notes.
[[gnu::noinline]] std::uint8_t StandardCastling(const std::string& field, std::vector<std::string>& notes) {
    const PlyState& state = PlyStack[0];
    std::uint8_t rights = 0;
    std::string dropped;
    for (const char ch : field) {
        switch (ch) {
            case 'K': rights |= WhiteShort; continue;
            case 'Q': rights |= WhiteLong; continue;
            case 'k': rights |= BlackShort; continue;
            case 'q': rights |= BlackLong; continue;
            case '-': continue;
            default: break;
        }
        const bool whiteKingHome = state.kingSquare[White] == E1;
        const bool blackKingHome = state.kingSquare[Black] == E8;
        if (ch == 'H' && whiteKingHome && Board[H1] == WhiteRook) {
            rights |= WhiteShort;
        } else if (ch == 'A' && whiteKingHome && Board[A1] == WhiteRook) {
            rights |= WhiteLong;
        } else if (ch == 'h' && blackKingHome && Board[H8] == BlackRook) {
            rights |= BlackShort;
        } else if (ch == 'a' && blackKingHome && Board[A8] == BlackRook) {
            rights |= BlackLong;
        } else if (dropped.find(ch) == std::string::npos) {
            dropped.push_back(ch);
        }
    }
    if (!dropped.empty())
        notes.push_back("the FEN's castling letters " + Quoted(dropped) +
                        " name no corner rook of a king on its start square; dropped");
    return rights;
}

// The en-passant field as a square, kept only where a pawn of the side not to move
// stands right behind an empty square on the capturing side's sixth rank.
Square EnPassantSquare(const std::string& field, Side side) {
    const std::string word = ToUpper(field);
    if (word.size() < 2 || word[0] < 'A' || word[0] > 'H' || word[1] < '1' || word[1] > '8') return NoSquare;
    const Square e = Square((word[1] - '1') * 16 + (word[0] - 'A'));
    if (side == White) {
        if (RankIndex(e) != 5 || Board[e] != Empty || Board[e - 16] != BlackPawn) return NoSquare;
    } else {
        if (RankIndex(e) != 2 || Board[e] != Empty || Board[e + 16] != WhitePawn) return NoSquare;
    }
    return e;
}

// The half-move clock field as a number: 0 when it is absent or not a decimal number,
// and no more than ClockCeiling; a clock read otherwise than written is named in notes.
[[gnu::noinline]] std::uint16_t HalfMoveClock(const std::string& field, std::vector<std::string>& notes) {
    if (field.empty()) return 0;
    int clock = 0;
    bool capped = false;
    for (const char ch : field) {
        if (ch < '0' || ch > '9') {
            notes.push_back("the FEN's half-move clock " + Quoted(field) + " is no count of plies; read as 0");
            return 0;
        }
        capped |= clock * 10 + (ch - '0') > int(ClockCeiling);
        clock = std::min(clock * 10 + (ch - '0'), int(ClockCeiling));
    }
    if (capped)
        notes.push_back("the FEN's half-move clock " + Quoted(field) + " is beyond " +
                        std::to_string(ClockCeiling) + "; read as " + std::to_string(ClockCeiling));
    return std::uint16_t(clock);
}

// The side word: w or b, any other keeping the side as it was, named in notes.
[[gnu::noinline]] void ReadSide(const std::string& word, PlyState& state, std::vector<std::string>& notes) {
    if (word == "w") state.side = White;
    if (word == "b") state.side = Black;
    if (word == "w" || word == "b") return;
    notes.push_back((word.empty() ? std::string("the FEN names no side to move")
                                  : "the FEN's side to move " + Quoted(word) + " is neither w nor b") +
                    "; " + ColourNames[state.side] + " keeps the move");
}

// The en-passant field as EnPassantSquare reads it; a field dropped is named in notes.
[[gnu::noinline]] Square ReadEnPassant(const std::string& word, Side side, std::vector<std::string>& notes) {
    const Square e = EnPassantSquare(word, side);
    if (e == NoSquare && !word.empty() && word != "-")
        notes.push_back("the FEN's en-passant field " + Quoted(word) +
                        " names no square that a pawn has just passed; read as -");
    return e;
}

[[gnu::noinline]] std::string InCheckRefusal(Side side) {
    return std::string("the side not to move (") + ColourNames[side] + ") is in check";
}

}  // namespace

bool LoadFen(std::string_view text, bool chess960, FenReport* report) {
    FenReport unused;
    FenReport& found = report != nullptr ? *report : unused;
    found.refusal.clear();
    found.notes.clear();
    Piece savedBoard[256];
    std::memcpy(savedBoard, ThisPosition().board, sizeof ThisPosition().board);
    const PlyState savedState = PlyStack[0];
    const int savedCount = GameHistory.count;
    const ShuffledCastling savedCastling = Chess960;
    auto refuse = [&] {
        std::memcpy(ThisPosition().board, savedBoard, sizeof ThisPosition().board);
        PlyStack[0] = savedState;
        GameHistory.count = savedCount;
        Chess960 = savedCastling;
        found.notes.clear();  // the refusal alone says what went wrong
        return false;
    };

    PlyState& state = PlyStack[0];
    std::memset(ThisPosition().board, 0, sizeof ThisPosition().board);
    state.material[White] = state.material[Black] = 0;
    state.kingSquare[White] = state.kingSquare[Black] = 0;
    state.queenSquare[White] = state.queenSquare[Black] = NoSquare;

    std::string rest(text);
    if (!PlacePieces(NextWord(rest, ' '), found.refusal, found.notes)) return refuse();

    ReadSide(NextWord(rest, ' '), state, found.notes);  // any other word keeps the side as it was

    const std::string castlingWord = NextWord(rest, ' ');
    Chess960.on = chess960;
    state.castling = chess960 ? ReadChess960Castling(castlingWord) : StandardCastling(castlingWord, found.notes);

    const Side side = Side(state.side);
    state.epSquare = ReadEnPassant(NextWord(rest, ' '), side, found.notes);
    state.halfMoves = HalfMoveClock(NextWord(rest, ' '), found.notes);
    // No move led here: the root's recapture test must not see an earlier game's last move.
    state.lastMove = NoMove;

    // The side that has just moved may not have left its king attacked.
    if (IsAttacked(Opponent(side), 0, NoSquare)) {
        found.refusal = InCheckRefusal(Opponent(side));
        return refuse();
    }
    state.inCheck = IsAttacked(side, 0, NoSquare);
    state.key = ComputeKey(0);
    state.pawnKey = ComputePawnKey();
    GameHistory.count = 0;
    return true;
}

void RecordGameMove(Move move) {
    // A pawn move, capture or promotion can never be undone: nothing before it repeats.
    if (TypeOf(Board[ToOf(move)]) == Pawn || move >= TacticalFloor) GameHistory.count = 0;
    if (GameHistory.count == GameHistoryCapacity) {
        std::memmove(&GameHistory.keys[1], &GameHistory.keys[2],
                     (GameHistoryCapacity - 1) * sizeof(std::uint64_t));
        --GameHistory.count;
    }
    GameHistory.keys[++GameHistory.count] = PlyStack[0].key;
}

namespace {

// The squares and promotion of a move text already upper-cased; false unless its first
// four characters are two square names.
bool ParseMoveText(const std::string& text, Square& from, Square& to, PieceType& promotion) {
    if (text.size() < 4) return false;
    for (int i = 0; i < 4; i += 2)
        if (text[i] < 'A' || text[i] > 'H' || text[i + 1] < '1' || text[i + 1] > '8') return false;
    from = Square((text[1] - '1') * 16 + (text[0] - 'A'));
    to = Square((text[3] - '1') * 16 + (text[2] - 'A'));
    promotion = NoPiece;
    if (text.size() == 5) {
        switch (text[4]) {
            case 'Q': promotion = Queen; break;
            case 'R': promotion = Rook; break;
            case 'B': promotion = Bishop; break;
            case 'N': promotion = Knight; break;
            default: break;  // any other fifth letter names the plain move
        }
    }
    return true;
}

// The generated move of record 0 with these squares and promotion; of several, the
// last in generation order. NoMove when none matches.
Move MatchGeneratedMove(Square from, Square to, PieceType promotion) {
    GenerateMoves(0);
    Move move = NoMove;
    const int first = FirstSlot(0);
    for (int slot = first; slot < first + PlyStack[0].moveCount; ++slot) {
        const Move candidate = MoveStack().moves[slot];
        if (FromOf(candidate) == from && ToOf(candidate) == to && PromotionOf(candidate) == promotion)
            move = candidate;  // the last match wins
    }
    return move;
}

}  // namespace

Move LegalMoveOfText(const std::string& text) {
    Square from = 0, to = 0;
    PieceType promotion = NoPiece;
    if (!ParseMoveText(ToUpper(text), from, to, promotion)) return NoMove;
    const Move move = MatchGeneratedMove(from, to, promotion);
    if (move == NoMove || !MakeMove(move, 0)) return NoMove;
    UnmakeMove(move, 0);
    return move;
}

MovePlay PlayMoveText(std::string_view text) {
    Square from = 0, to = 0;
    PieceType promotion = NoPiece;
    if (!ParseMoveText(ToUpper(text), from, to, promotion)) return MovePlay::NotTwoSquares;
    const Move move = MatchGeneratedMove(from, to, promotion);
    if (move == NoMove) return MovePlay::NoSuchMove;
    if (!MakeMove(move, 0)) return MovePlay::LeavesKingAttacked;
    CopyPlyState(1, 0);  // the clock too, counted by the make
    if (PlyStack[0].halfMoves > ClockCeiling) PlyStack[0].halfMoves = ClockCeiling;
    RecordGameMove(move);
    return MovePlay::Played;
}
