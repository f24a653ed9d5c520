// search/strength.h: playing strength limited to a rating, for people who play the engine.
#pragma once
#include <cstdint>

// The options, command loop only; GO turns them into a plan for the search.
extern bool LimitStrengthOption;  // UCI_LimitStrength
extern int EloOption;             // UCI_Elo
constexpr int MinElo = 1350;
constexpr int MaxElo = 1900;
constexpr int DefaultElo = 1500;

// How a limited search plays: the nodes it may search for a move, the root lines it
// finds, and the noise (centipawns) its choice among them adds to each line's score.
struct StrengthPlan {
    bool active;
    std::int64_t nodes;
    int lines;
    int noise;
};

// The plan for a rating (clamped to MinElo..MaxElo).
StrengthPlan PlanForElo(int elo);
// The plan the options ask for: inactive (all zero) unless UCI_LimitStrength is on.
StrengthPlan PlanFromOptions();

// The root lines a search finds for the MultiPV option's multiPv: with the limit on, the
// level's own, whatever MultiPV asks, so that neither its choice nor its strength
// depends on the option.
inline int RootLinesToFind(const StrengthPlan& plan, int multiPv) { return plan.active ? plan.lines : multiPv; }

// Of count root lines (scores from the side to move, best first), the index 0..count-1
// a limited search plays: the best score after each line draws a noise in [0, noise]
// centipawns. Uses the random generator.
int ChooseLimitedLine(const std::int32_t* scores, int count, int noise);

// The options' setters: UCI_LimitStrength, and UCI_Elo (MinElo..MaxElo).
void SetLimitStrength(bool on);
void SetElo(std::int32_t elo);
