#pragma once
// What an engineer checks beyond the ten-line report: the regime of the flow, the critical
// depth, how full the section runs, the shear on the bed and the most the section carries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_types.h"
#include "engine/section_geometry.h"
#include "engine/uniform_flow.h"

namespace varenzo {

enum class FlowRegime { Subcritical, Critical, Supercritical };

// The regime's name in machine-readable output: "subcritical", "critical", "supercritical".
std::string_view regimeName(FlowRegime regime);

// Froude numbers within this distance of 1 count as critical flow.
inline constexpr double CriticalBand = 0.02;

// Values that need the top width, or a full section that carries flow, are absent where those
// are not defined; none is ever a NaN or an infinity.
struct HydraulicDetails {
    std::optional<double> topWidth;            // T, m
    double wettedPerimeter = 0.0;              // P, m
    std::optional<double> hydraulicDepth;      // A/T, m
    std::optional<double> froude;              // V/√(g·A/T)
    std::optional<double> criticalDepth;       // where Q²·T = g·A³, m
    std::optional<double> secondCriticalDepth; // the next such depth above it, m
    std::optional<FlowRegime> regime;
    double fillRatio = 0.0;               // h/Hmax
    std::optional<double> flowRatio;      // Q/Qfull
    std::optional<double> velocityRatio;  // V/Vfull
    double shearStress = 0.0;             // ρ·g·R·J, Pa
    double specificEnergy = 0.0;          // h + V²/2g, m
    double reynolds = 0.0;                // 4·R·V/ν
    double waterTemperature = 0.0;        // °C, of ρ and ν
    std::optional<double> frictionFactor; // Darcy's λ = 8·g·R·J/V²
    // The formula's roughness told in another's terms, where the formula table asks for it: the
    // wall roughness k (mm) that gives λ under Colebrook–White, or the Manning's n of V.
    std::optional<double> equivalentK;
    std::optional<double> equivalentN;
    double fullFlow = 0.0;             // m³/s
    double maxFlow = 0.0;              // the largest flow on [0, Hmax], m³/s
    double maxFlowDepth = 0.0;         // where it occurs, m
    std::optional<double> secondDepth; // the other depth carrying the same flow, m
};

// What the water surface says of a solved state: the part of the details a batch of many
// problems needs, without the search for the largest flow.
struct SurfaceDetails {
    std::optional<double> topWidth;            // T, m
    std::optional<double> hydraulicDepth;      // A/T, m
    std::optional<double> froude;              // V/√(g·A/T)
    std::optional<double> criticalDepth;       // where Q²·T = g·A³, m
    std::optional<double> secondCriticalDepth; // the next such depth above it, m
    std::optional<FlowRegime> regime;
};
SurfaceDetails surfaceDetails(const SectionShape& shape, const SolvedState& state);

// The critical depth (m) of `shape` carrying `flow` (m³/s): the lowest depth up to the
// section's maximum where Q²·T = g·A³; nothing when the section is too small for it.
std::optional<double> criticalDepth(const SectionShape& shape, double flow);

// The mean boundary shear stress ρ·g·R·J (Pa) of a solved state.
double shearStress(const SolvedState& state);

// The details of `state`, a solved state of `shape` with `roughness`.
HydraulicDetails hydraulicDetails(const SectionShape& shape, Roughness roughness,
                                  const SolvedState& state);

// The details as lines under the report: a blank line, a heading, then one label and value a
// line, the labels padded so that the values line up; the flows in `flowUnit`, as the report.
std::vector<std::string> hydraulicDetailsLines(const HydraulicDetails& details,
                                               FlowUnit flowUnit = FlowUnit::CubicMetres);

} // namespace varenzo
