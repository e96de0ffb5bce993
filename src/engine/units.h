#pragma once
// The units a person gives and reads flow and slope in: the main window's (m³/s, J × 10000)
// unless chosen otherwise. Every calculation works in m³/s and J.
#include <optional>
#include <string_view>

#include "base/texts.h"

namespace varenzo {

enum class FlowUnit { CubicMetres = 0, Litres = 1 };
enum class SlopeUnit { TenThousandths = 0, PerMille = 1, Percent = 2, Ratio = 3 };

struct UnitEntry {
    std::string_view name; // on the command line
    double perSi;          // the value in this unit of 1 m³/s or of J = 1
    int decimals;          // in the report
    TextId reportLabel;    // before the value in the report
    TextId fieldLabel;     // the window's unit after its field
};

const UnitEntry& unitEntry(FlowUnit unit);
const UnitEntry& unitEntry(SlopeUnit unit);

// The unit whose command-line name is `name`.
std::optional<FlowUnit> flowUnitNamed(std::string_view name);
std::optional<SlopeUnit> slopeUnitNamed(std::string_view name);

// The choices' names joined by "|", for the usage.
std::string_view flowUnitNames();
std::string_view slopeUnitNames();

inline constexpr int FlowUnitCount = 2;
inline constexpr int SlopeUnitCount = 4;

// The units of a calculation's flow and slope fields and report.
struct Units {
    FlowUnit flow = FlowUnit::CubicMetres;
    SlopeUnit slope = SlopeUnit::TenThousandths;
};

} // namespace varenzo
