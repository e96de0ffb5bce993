#pragma once
// The physical constants of the details: gravity, and water at 20 °C.

namespace varenzo {

inline constexpr double Gravity = 9.81;                // m/s²
inline constexpr double WaterDensity = 998.2;          // kg/m³
inline constexpr double KinematicViscosity = 1.004e-6; // m²/s

} // namespace varenzo
