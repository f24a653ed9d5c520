// test/fuzz/fen_fuzz.cpp: any text as a FEN; whatever loads must perft cleanly and keep
// its keys and board consistent.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_platform.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/tests.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Piece before[256];
    std::memcpy(before, ThisPosition().board, sizeof before);
    const std::uint64_t keyBefore = PlyStack[0].key;
    if (!LoadFen(text)) {
        // a refused position leaves the previous one in place
        if (std::memcmp(before, ThisPosition().board, sizeof before) != 0 || PlyStack[0].key != keyBefore)
            __builtin_trap();
        return 0;
    }
    if (PlyStack[0].key != ComputeKey(0) || PlyStack[0].pawnKey != ComputePawnKey()) __builtin_trap();
    std::memcpy(before, ThisPosition().board, sizeof before);
    PerftNodes = 0;
    Perft(2, 0);
    if (std::memcmp(before, ThisPosition().board, sizeof before) != 0) __builtin_trap();
    return 0;
}
