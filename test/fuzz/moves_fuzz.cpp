// test/fuzz/moves_fuzz.cpp: arbitrary move texts after a position; a bad move ends the
// command (and would end the process), a good one leaves a consistent position.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/commands.h"
#include "fuzz_platform.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 2048) return 0;
    static const char* const Starts[] = {
        "startpos moves ",
        "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 moves ",
        "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1 moves ",
        "fen n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1 moves ",
    };
    std::string rest = Starts[data[0] % 4];
    rest.append(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        ReadPositionWords(rest);
    } catch (const FuzzExit&) {
        return 0;
    }
    if (PlyStack[0].key != ComputeKey(0) || PlyStack[0].pawnKey != ComputePawnKey()) __builtin_trap();
    return 0;
}
