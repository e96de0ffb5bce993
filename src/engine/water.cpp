#include "engine/water.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace varenzo {

namespace {

// Fresh water at atmospheric pressure, every 5 °C from 0 °C (the usual hydraulics tables, e.g.
// Çengel and Cimbala, Fluid Mechanics, table A-3); at 10 °C the values the Pvc formula was
// written with.
constexpr double TableStep = 5.0; // °C
constexpr std::array<WaterProperties, 9> WaterTable = {{
    {999.8, 1.792e-6},
    {1000.0, 1.519e-6},
    {999.7, 1.31e-6},
    {999.1, 1.139e-6},
    {998.2, 1.004e-6},
    {997.0, 0.893e-6},
    {995.7, 0.801e-6},
    {994.1, 0.724e-6},
    {992.2, 0.658e-6},
}};
static_assert((WaterTable.size() - 1) * TableStep == WaterTemperatureHigh - WaterTemperatureLow);

} // namespace

WaterProperties waterAt(double temperature) {
    const double t =
        (std::clamp(temperature, WaterTemperatureLow, WaterTemperatureHigh) - WaterTemperatureLow) /
        TableStep;
    const auto i = std::min(static_cast<std::size_t>(t), WaterTable.size() - 2);
    const double share = t - static_cast<double>(i);
    const WaterProperties& a = WaterTable[i];
    const WaterProperties& b = WaterTable[i + 1];
    // at a tabulated temperature the share is 0 and the tabulated value itself comes back
    return {a.density + share * (b.density - a.density),
            a.kinematicViscosity + share * (b.kinematicViscosity - a.kinematicViscosity)};
}

} // namespace varenzo
