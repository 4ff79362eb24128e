#include "config/SecretaryLevelTemplate.h"

namespace {

// Hiring costs 100; the first five upgrades are cheaper, from 50 in steps of 10.
std::int32_t GemsFor(int level) { return level >= 1 && level <= 5 ? 40 + 10 * level : 100; }

}  // namespace

void SecretaryLevelTemplate::Build(std::vector<SecretaryLevelTemplate>& rows) {
    for (int level = 0; level <= kTopLevel; ++level) {
        SecretaryLevelTemplate row;
        row.key = std::to_string(level);
        row.time = 30 + 15 * level;
        row.carriernum_gem = GemsFor(level);
        rows.push_back(row);
    }
}
