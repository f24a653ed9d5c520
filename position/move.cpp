// position/move.cpp: the move texts.
#include "position/move.h"

// Masks keep both square indices within 0..127 and the promotion index within 0..7; e7e8q plus its
// NUL fills out exactly.
int MoveText(Move m, char out[6]) {
    const char* from = SquareNames[FromOf(m) & 0x7F];
    const char* to = SquareNames[ToOf(m) & 0x7F];
    out[0] = from[0];
    out[1] = from[1];
    out[2] = to[0];
    out[3] = to[1];
    int length = 4;
    if (PromotionOf(m) != NoPiece) out[length++] = PromotionLetters[PromotionOf(m) & 7];
    out[length] = '\0';
    return length;
}
