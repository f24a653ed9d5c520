// search/strength.cpp: playing strength limited to a rating.
#include "search/strength.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/random.h"

bool LimitStrengthOption = false;
int EloOption = DefaultElo;

namespace {

// A rating becomes a play level: NodesAtLevelZero nodes at level LevelZero, doubling
// every LevelsPerDoubling, and below NoiseFreeLevel a choice among ChoiceLines root
// lines that adds NoisePerLevel centipawns of noise for every level under it.
constexpr double LevelZero = 1350.0;
constexpr double NodesAtLevelZero = 1000.0;
constexpr double LevelsPerDoubling = 110.0;
constexpr double NoiseFreeLevel = 2000.0;
constexpr double NoisePerLevel = 0.4;
constexpr int ChoiceLines = 4;

// The rating scale, fitted to games at 10 s + 0.1 s against the reference engine at the
// same UCI_Elo (see the README), straight lines between its points. Up to ChoiceTopElo a
// rating names a play level with its lines and noise; above it the engine plays its one
// best line and a rating buys nodes alone, up to the full engine's count at MaxElo. The
// step between the two is where a single line at the first point's nodes plays as the
// choice among four at ChoiceTopElo.
struct ScalePoint {
    int elo;
    double value;  // the play level below ChoiceTopElo, the nodes above
};
constexpr int ChoiceTopElo = 1550;
// clang-format off
constexpr ScalePoint LevelScale[] = {{1350, 1606}, {1450, 1703}, {1550, 1857}};
constexpr ScalePoint NodeScale[] = {{1550, 4500}, {1600, 7000}, {1650, 11000}, {1700, 26000}, {1800, 55000}, {1900, 307328}};
// clang-format on
static_assert(LevelScale[0].elo == MinElo && LevelScale[std::size(LevelScale) - 1].elo == ChoiceTopElo);
static_assert(NodeScale[0].elo == ChoiceTopElo && NodeScale[std::size(NodeScale) - 1].elo == MaxElo);

template <std::size_t N>
double Interpolate(const ScalePoint (&scale)[N], int elo) {
    for (std::size_t i = 1; i < N; ++i) {
        if (elo <= scale[i].elo) {
            const ScalePoint& a = scale[i - 1];
            const ScalePoint& b = scale[i];
            return a.value + (b.value - a.value) * double(elo - a.elo) / double(b.elo - a.elo);
        }
    }
    return scale[N - 1].value;
}

}  // namespace

StrengthPlan PlanForElo(int elo) {
    elo = std::clamp(elo, MinElo, MaxElo);
    StrengthPlan plan;
    plan.active = true;
    if (elo <= ChoiceTopElo) {
        const double level = Interpolate(LevelScale, elo);
        plan.nodes = std::int64_t(NodesAtLevelZero * std::exp2((level - LevelZero) / LevelsPerDoubling));
        plan.noise = int(std::max(0.0, (NoiseFreeLevel - level) * NoisePerLevel));
        plan.lines = ChoiceLines;
    } else {
        plan.nodes = std::int64_t(Interpolate(NodeScale, elo));
        plan.noise = 0;
        plan.lines = 1;
    }
    return plan;
}

StrengthPlan PlanFromOptions() { return LimitStrengthOption ? PlanForElo(EloOption) : StrengthPlan{}; }

int ChooseLimitedLine(const std::int32_t* scores, int count, int noise) {
    int chosen = 0;
    std::int64_t best = 0;
    for (int k = 0; k < count; ++k) {
        const std::int64_t noisy = std::int64_t(scores[k]) + RandomBelow(std::uint32_t(noise) + 1);
        if (k == 0 || noisy > best) {
            best = noisy;
            chosen = k;
        }
    }
    return chosen;
}

void SetLimitStrength(bool on) { LimitStrengthOption = on; }

void SetElo(std::int32_t elo) { EloOption = elo; }
