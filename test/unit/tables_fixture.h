// Empty tables of 4 MB on the start position, for the hash table's and the options' tests.
#pragma once
#include <cstdint>

#include "hash/hash.h"
#include "position_fixture.h"

class Tables : public FreshPosition {
protected:
    void SetUp() override {
        FreshPosition::SetUp();
        HashOptionMb = 4;
        ASSERT_TRUE(AllocateTables());
    }
    // Stores at record 1 as if its search found key's position with this result.
    static void Store(std::uint64_t key, std::uint8_t depth, std::int32_t score, Move move = 0x1234,
                      std::uint8_t bound = ExactBound, bool mateThreat = false, bool overSamePosition = false) {
        ReplaceDeeperFrom(overSamePosition ? &ThisPosition() : nullptr);
        PlyStack[1].key = key;
        PlyStack[1].hashBound = bound;
        PlyStack[1].mateThreat = mateThreat;
        StoreEntry(depth, 1, score, move);
        ReplaceDeeperFrom(nullptr);
    }
    static EntryData SlotOf(std::uint64_t key) { return ReadEntry(TranspositionTable[MainSlot(key)]); }
    // Probes key's position at record 2, whose hash fields start out stale.
    static const PlyState& Probe(std::uint64_t key) {
        PlyState& state = PlyStack[2];
        state.key = key;
        state.hashMove = 0xBEEF;
        state.hashBound = LowerBound;
        state.hashScore = -77;
        state.hashDepth = 9;
        state.mateThreat = true;
        ProbeEntry(2);
        return state;
    }
    static constexpr std::uint64_t Key = 0x0123456789ABCDEFull;
};
