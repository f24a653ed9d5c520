// search/strength.cpp: playing strength limited to a rating.
#include "search/strength.h"

#include <algorithm>
#include <cmath>

#include "frontend/util.h"

bool LimitStrengthOption = false;
int EloOption = DefaultElo;

namespace {

// The rating scale is fitted to games at 10 s + 0.1 s against the reference engine at
// the same setting (see the README). A rating buys nodes geometrically: NodesAtMin at
// MinElo, doubling every EloPerDoubling; below NoiseFreeElo the choice among RootLines
// lines adds NoisePerElo centipawns of noise for every point under it.
constexpr double NodesAtMin = 1000.0;
constexpr double EloPerDoubling = 110.0;
constexpr int NoiseFreeElo = 2000;
constexpr double NoisePerElo = 0.4;
constexpr int ChoiceLines = 4;

}  // namespace

StrengthPlan PlanForElo(int elo) {
    elo = std::clamp(elo, MinElo, MaxElo);
    StrengthPlan plan;
    plan.active = true;
    plan.nodes = std::int64_t(NodesAtMin * std::exp2(double(elo - MinElo) / EloPerDoubling));
    plan.noise = int(std::max(0.0, double(NoiseFreeElo - elo) * NoisePerElo));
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
