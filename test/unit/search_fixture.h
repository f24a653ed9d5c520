// A fresh search state for the search's unit tests: small tables, cleared limits, the
// start position, and what a search begins with (a started clock, cleared ordering).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "base/clock.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/sortmoves.h"
#include "search/think.h"
#include "search/timeman.h"

class SearchFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitSquareTables();
        InitKeys();
        HashOptionMb = 4;
        AllocateTables();
    }

    void SetUp() override {
        ClearTables();
        ResetSearchLimits();
        StopFlag.store(false);
        PonderSearch.store(false);
        ASSERT_TRUE(LoadFen(StartFen));
        BeginSearch();
    }

    void TearDown() override { StopFlag.store(false); }

    // Loads fen into record 0 and copies it to record ply, as if reached by the search;
    // the plies between get keys of their own so they repeat nothing.
    static void LoadAt(const char* fen, std::uint8_t ply) {
        ASSERT_TRUE(LoadFen(fen)) << fen;
        for (int p = 1; p < ply; ++p) PlyStack[p].key = 0x1234567800000000ULL + std::uint64_t(p);
        if (ply != 0) CopyPlyState(0, ply);
        PlyStack[ply].lastMove = NoMove;
        PlyStack[ply].inCheck = IsAttacked(Side(PlyStack[ply].side), ply, NoSquare);
        PlyStack[ply].mateThreat = false;
        PlyStack[ply].hashMove = NoMove;
    }
};
