// search/strength.cpp: playing strength limited to a rating.
#include "search/strength.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/console.h"
#include "base/random.h"
#include "base/words.h"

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

// The rating scale: the play level each rating needs, fitted to 500 games at 10 s +
// 0.1 s against the reference engine at the same UCI_Elo (100 a level at levels 1350,
// 1550, 1750, 1950 and 2150, and the full engine against UCI_Elo 2000), between
// them by straight lines. The top rating is the full engine's own strength there.
struct ScalePoint {
    int elo;
    double level;
};
// clang-format off
constexpr ScalePoint Scale[] = {
    {1350, 1606}, {1450, 1703}, {1550, 1857}, {1650, 2006}, {1750, 2107}, {1850, 2209}, {1900, 2259},
};
// clang-format on
static_assert(Scale[0].elo == MinElo && Scale[std::size(Scale) - 1].elo == MaxElo);

double LevelOf(int elo) {
    for (std::size_t i = 1; i < std::size(Scale); ++i) {
        if (elo <= Scale[i].elo) {
            const ScalePoint& a = Scale[i - 1];
            const ScalePoint& b = Scale[i];
            return a.level + (b.level - a.level) * double(elo - a.elo) / double(b.elo - a.elo);
        }
    }
    return Scale[std::size(Scale) - 1].level;
}

}  // namespace

StrengthPlan PlanForElo(int elo) {
    const double level = LevelOf(std::clamp(elo, MinElo, MaxElo));
    StrengthPlan plan;
    plan.active = true;
    plan.nodes = std::int64_t(NodesAtLevelZero * std::exp2((level - LevelZero) / LevelsPerDoubling));
    plan.noise = int(std::max(0.0, (NoiseFreeLevel - level) * NoisePerLevel));
    plan.lines = plan.noise > 0 ? ChoiceLines : 1;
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

void LimitStrengthOptionCommand(std::string& rest) {
    NextWord(rest, ' ');  // "value"
    const std::string value = ToUpper(NextWord(rest, ' '));
    if (value == "TRUE")
        LimitStrengthOption = true;
    else if (value == "FALSE")
        LimitStrengthOption = false;
    else
        Diagnose("setoption: UCI_LimitStrength value '" + value + "' is refused; it takes true or false");
}

void EloOptionCommand(std::string& rest) {
    NextWord(rest, ' ');  // "value"
    const std::string word = NextWord(rest, ' ');
    std::int32_t elo = 0;
    if (!ParseInteger(word, elo) || elo < MinElo || elo > MaxElo) {
        Diagnose("setoption: UCI_Elo value '" + word + "' is refused; it takes " + std::to_string(MinElo) + " to " +
                 std::to_string(MaxElo));
        return;
    }
    EloOption = elo;
}
