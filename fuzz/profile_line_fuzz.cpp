// The line reader and the profile on any bytes: the first byte picks the controls and the step,
// the rest is the line's CSV. A line is read or refused with a message; its profile is computed
// or refused with a message, never a crash; a profile's stations run downstream with finite
// values, and its jumps stand on the line.
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <variant>

#include "catalogue/profile_line.h"
#include "fuzz_support.h"

using namespace varenzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr std::array<double, 8> Steps = {0.0, 1e-9, 0.5, 5.0, 25.0, 100.0, 1e300, -1.0};
    ProfileOptions options;
    const std::uint8_t pick = data[0];
    if (Steps[pick % 8] != 0.0) {
        options.step = Steps[pick % 8];
    }
    options.downstream = {static_cast<ControlKind>((pick / 8) % 3), 100.0 + (pick / 24) % 4};
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    auto read = readProfileLine(SectionCatalogue{}, in);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        fuzz::check(!refusal->empty(), "a refused line says why");
        return 0;
    }
    const auto& line = std::get<std::vector<ProfileReach>>(read);
    // lines of many steps are the benchmark's: keep each input quick
    double steps = 0.0;
    for (const ProfileReach& r : line) {
        steps += std::isfinite(r.length) ? std::abs(r.length) : 0.0;
    }
    if (line.size() > 64 || (steps > 2e4 && options.step.value_or(1.0) > 1e-6)) {
        return 0;
    }
    const ProfileResult result = computeWaterProfile(line, options);
    if (!result.profile) {
        fuzz::check(!result.refusal.empty(), "a refused profile says why");
        return 0;
    }
    const WaterProfile& p = *result.profile;
    fuzz::check(p.reaches.size() == line.size(), "a summary a reach");
    double previous = 0.0;
    for (const ProfileStation& s : p.stations) {
        fuzz::check(s.reach < line.size(), "a station names its reach");
        fuzz::check(s.chainage >= previous - 1e-9 * std::abs(previous), "stations run downstream");
        previous = s.chainage;
        for (const double v : {s.chainage, s.invert, s.depth, s.level, s.energy, s.velocity}) {
            fuzz::check(std::isfinite(v), "a station's values are finite");
        }
        fuzz::check(s.depth >= 0.0, "a depth is not negative");
    }
    for (const HydraulicJump& j : p.jumps) {
        fuzz::check(j.reach < line.size() && std::isfinite(j.chainage), "a jump stands on a reach");
        fuzz::check(j.depthAfter >= j.depthBefore, "a jump rises");
    }
    return 0;
}
