#include "engine/units.h"

#include <array>
#include <cstddef>

namespace varenzo {

namespace {

constexpr std::array<UnitEntry, FlowUnitCount> FlowUnits = {{
    {"m3/s", 1.0, 5, TextId::ReportFlow, TextId::UnitCubicMetres},
    {"l/s", 1000.0, 2, TextId::ReportFlowLitres, TextId::UnitLitres},
}};

constexpr std::array<UnitEntry, SlopeUnitCount> SlopeUnits = {{
    {"x10000", 10000.0, 3, TextId::ReportSlope, TextId::UnitTenThousandths},
    {"permille", 1000.0, 4, TextId::ReportSlopePerMille, TextId::UnitPerMille},
    {"percent", 100.0, 5, TextId::ReportSlopePercent, TextId::UnitPercent},
    {"m/m", 1.0, 7, TextId::ReportSlopeRatio, TextId::UnitRatio},
}};

template <typename Unit, std::size_t N>
std::optional<Unit> named(const std::array<UnitEntry, N>& units, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (units[i].name == name) {
            return static_cast<Unit>(i);
        }
    }
    return std::nullopt;
}

} // namespace

const UnitEntry& unitEntry(FlowUnit unit) {
    return FlowUnits[static_cast<std::size_t>(unit)];
}

const UnitEntry& unitEntry(SlopeUnit unit) {
    return SlopeUnits[static_cast<std::size_t>(unit)];
}

std::optional<FlowUnit> flowUnitNamed(std::string_view name) {
    return named<FlowUnit>(FlowUnits, name);
}

std::optional<SlopeUnit> slopeUnitNamed(std::string_view name) {
    return named<SlopeUnit>(SlopeUnits, name);
}

std::string_view flowUnitNames() {
    return "m3/s|l/s";
}

std::string_view slopeUnitNames() {
    return "x10000|permille|percent|m/m";
}

} // namespace varenzo
