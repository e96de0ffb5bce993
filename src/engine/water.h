#pragma once
// The physical constants of every calculation: gravity, and the water the program assumes,
// by its temperature.

namespace varenzo {

inline constexpr double Gravity = 9.81;               // m/s²
inline constexpr double TwiceGravity = 2.0 * Gravity; // m/s²

// The water temperature (°C) when none is chosen, the one the Pvc formula takes, and the range
// the table of water properties covers.
inline constexpr double WaterTemperature = 10.0;
inline constexpr double WaterTemperatureLow = 0.0;
inline constexpr double WaterTemperatureHigh = 40.0;

struct WaterProperties {
    double density;            // ρ, kg/m³
    double kinematicViscosity; // ν, m²/s
};

// The properties of water at `temperature` (°C, within the range above; it is held to the
// range), interpolated in a table of published values every 5 °C.
WaterProperties waterAt(double temperature);

} // namespace varenzo
