#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/texts.h"
#include "engine/water_profile.h"

namespace varenzo {

namespace {

// The columns' labels, each right-aligned in its width (the words left-aligned after two
// blanks).
std::string heading() {
    std::string line;
    std::string_view labels = text(TextId::ProfileColumns);
    for (std::size_t c = 0; c < ProfileColumnWidths.size(); ++c) {
        const std::size_t bar = labels.find('|');
        const std::string_view label = labels.substr(0, bar);
        const std::size_t width = ProfileColumnWidths[c];
        line += c == 7 || c == 8 ? "  " + padRight(label, width - 2) : padLeft(label, width);
        labels.remove_prefix(bar == std::string_view::npos ? labels.size() : bar + 1);
    }
    return line;
}

std::string_view regimeWord(const ProfileStation& s) {
    if (!s.regime) {
        return text(TextId::ProfilePressurized);
    }
    switch (*s.regime) {
    case FlowRegime::Subcritical:
        return text(TextId::ProfileSubcritical);
    case FlowRegime::Critical:
        return text(TextId::ProfileCritical);
    case FlowRegime::Supercritical:
        break;
    }
    return text(TextId::ProfileSupercritical);
}

std::string stationLine(const ProfileStation& s) {
    const auto& w = ProfileColumnWidths;
    std::string line;
    appendFixedField(line, s.chainage, static_cast<int>(w[0]), 2);
    for (const auto& [value, width] :
         {std::pair{s.invert, w[1]}, std::pair{s.depth, w[2]}, std::pair{s.level, w[3]},
          std::pair{s.energy, w[4]}, std::pair{s.velocity, w[5]}}) {
        appendFixedField(line, value, static_cast<int>(width), 3);
    }
    line += s.froude ? fixedField(*s.froude, static_cast<int>(w[6]), 3) : padLeft("-", w[6]);
    line += "  " + padRight(regimeWord(s), w[7] - 2);
    line += "  " + padRight(curveName(s.curve), w[8] - 2);
    if (s.closed) {
        appendFixedField(line, s.fill, static_cast<int>(w[9]), 2);
        appendFixedField(line, s.surcharge, static_cast<int>(w[10]), 3);
    }
    if (s.flooding) {
        line += text(TextId::ProfileFlooding);
    }
    // no blanks at the end of an open section's line
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

} // namespace

std::vector<std::string> profileTable(const WaterProfile& profile,
                                      const std::vector<ProfileReach>& line) {
    std::vector<std::string> lines;
    lines.reserve(profile.stations.size() + profile.reaches.size() + profile.jumps.size() + 2);
    lines.push_back(heading());
    for (const ProfileStation& s : profile.stations) {
        lines.push_back(stationLine(s));
    }
    lines.emplace_back();
    for (std::size_t i = 0; i < profile.reaches.size() && i < line.size(); ++i) {
        const ProfileReachSummary& r = profile.reaches[i];
        lines.push_back(
            std::string(text(TextId::ProfileReach)) + line[i].name +
            std::string(text(TextId::ProfileSlope)) + fixedField(1000.0 * r.slope, 0, 3) +
            std::string(text(TextId::ProfileNormalDepth)) +
            (r.normalDepth ? fixedField(*r.normalDepth, 0, 3)
                           : std::string(text(TextId::DetailsNone))) +
            std::string(text(TextId::ProfileCriticalDepth)) + fixedField(r.criticalDepth, 0, 3) +
            std::string(text(TextId::ProfileCurves)) + r.profile);
    }
    for (const HydraulicJump& j : profile.jumps) {
        lines.push_back(std::string(text(TextId::ProfileJumpAt)) + fixedField(j.chainage, 0, 2) +
                        std::string(text(TextId::ProfileJumpFrom)) +
                        fixedField(j.depthBefore, 0, 3) + std::string(text(TextId::ProfileJumpTo)) +
                        fixedField(j.depthAfter, 0, 3) + " m");
    }
    return lines;
}

} // namespace varenzo
