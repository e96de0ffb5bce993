#pragma once
// The physical constants of every calculation: gravity, and the one water the program assumes,
// at 10 °C, as the Pvc (Colebrook–White) formula's viscous term takes it.

namespace varenzo {

inline constexpr double Gravity = 9.81;               // m/s²
inline constexpr double WaterTemperature = 10.0;      // °C
inline constexpr double WaterDensity = 999.7;         // kg/m³ at 10 °C
inline constexpr double KinematicViscosity = 1.31e-6; // m²/s at 10 °C

} // namespace varenzo
