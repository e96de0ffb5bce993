#include <functional>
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

// The station's line, in place of what `line` held.
void writeStationLine(std::string& line, const ProfileStation& s) {
    const auto& w = ProfileColumnWidths;
    line.clear();
    appendFixedField(line, s.chainage, static_cast<int>(w[0]), 2);
    for (const auto& [value, width] :
         {std::pair{s.invert, w[1]}, std::pair{s.depth, w[2]}, std::pair{s.level, w[3]},
          std::pair{s.energy, w[4]}, std::pair{s.velocity, w[5]}}) {
        appendFixedField(line, value, static_cast<int>(width), 3);
    }
    if (s.froude) {
        appendFixedField(line, *s.froude, static_cast<int>(w[6]), 3);
    } else {
        appendPadLeft(line, "-", w[6]);
    }
    line += "  ";
    appendPadRight(line, regimeWord(s), w[7] - 2);
    line += "  ";
    appendPadRight(line, curveName(s.curve), w[8] - 2);
    if (s.closed) {
        appendFixedField(line, s.fill, static_cast<int>(w[9]), 2);
        appendFixedField(line, s.surcharge, static_cast<int>(w[10]), 3);
    }
    if (s.flooding) {
        line += text(TextId::ProfileFlooding);
    }
    // no blanks at the end of an open section's line
    line.erase(line.find_last_not_of(' ') + 1);
}

} // namespace

void writeProfileTable(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                       const std::function<void(std::string_view)>& emit) {
    emit(heading());
    std::string station;
    for (const ProfileStation& s : profile.stations) {
        writeStationLine(station, s);
        emit(station);
    }
    emit({});
    for (std::size_t i = 0; i < profile.reaches.size() && i < line.size(); ++i) {
        const ProfileReachSummary& r = profile.reaches[i];
        emit(std::string(text(TextId::ProfileReach)) + line[i].name +
             std::string(text(TextId::ProfileSlope)) + fixedField(1000.0 * r.slope, 0, 3) +
             std::string(text(TextId::ProfileNormalDepth)) +
             (r.normalDepth ? fixedField(*r.normalDepth, 0, 3)
                            : std::string(text(TextId::DetailsNone))) +
             std::string(text(TextId::ProfileCriticalDepth)) + fixedField(r.criticalDepth, 0, 3) +
             std::string(text(TextId::ProfileCurves)) + r.profile +
             (r.criticalAboveTop ? std::string(text(TextId::ProfileNoCriticalDepth)) : ""));
    }
    for (const HydraulicJump& j : profile.jumps) {
        emit(std::string(text(TextId::ProfileJumpAt)) + fixedField(j.chainage, 0, 2) +
             std::string(text(TextId::ProfileJumpFrom)) + fixedField(j.depthBefore, 0, 3) +
             std::string(text(TextId::ProfileJumpTo)) + fixedField(j.depthAfter, 0, 3) + " m");
    }
}

std::vector<std::string> profileTable(const WaterProfile& profile,
                                      const std::vector<ProfileReach>& line) {
    std::vector<std::string> lines;
    lines.reserve(profile.stations.size() + profile.reaches.size() + profile.jumps.size() + 2);
    writeProfileTable(profile, line, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

} // namespace varenzo
