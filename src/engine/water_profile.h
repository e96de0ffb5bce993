#pragma once
// The water surface along a line of reaches, from upstream to downstream, by the standard step
// method on the energy equation: subcritical flow from the downstream control, supercritical
// flow from the upstream control, a hydraulic jump where the two meet with equal specific
// force, critical depth at a free overfall, closed sections that run full under pressure.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_types.h"
#include "engine/hydraulic_details.h"
#include "engine/section_geometry.h"

namespace varenzo {

// One reach of the line. Chainage runs from the line's upstream end.
struct ProfileReach {
    std::string name;
    std::string section; // the section as the line names it ("circle-mm:500"), for drawings
    SectionShape shape;
    Roughness roughness;
    double length = 0.0;              // m
    double invertUp = 0.0;            // invert level at the upstream end, m
    double invertDown = 0.0;          // at the downstream end, m
    double flow = 0.0;                // m³/s
    std::optional<double> groundUp;   // ground level at the upstream end, m
    std::optional<double> groundDown; // at the downstream end, m
    double lossCoefficient = 0.0;     // k of the junction at the upstream end: ΔH = k·V²/2g
};

// What holds the water at one end of the line.
enum class ControlKind { Normal, Critical, Level };
struct ProfileControl {
    ControlKind kind = ControlKind::Normal;
    double level = 0.0; // the water-surface level for ControlKind::Level, m
};

struct ProfileOptions {
    ProfileControl downstream;              // normal depth unless told
    std::optional<ProfileControl> upstream; // none: critical on a steep first reach, else normal
    std::optional<double> step;             // the longest step, m; none: min(10 m, L / 20)
};

// The curve of gradually varied flow a depth lies on, by the bed slope (Mild, Steep, Critical,
// Horizontal, Adverse) and the zone: 1 above both normal and critical depth, 2 between them,
// 3 below both. Normal: at normal depth (within a thousandth of it).
enum class ProfileCurve { M1, M2, M3, S1, S2, S3, C1, C3, H2, H3, A2, A3, Normal };
std::string_view curveName(ProfileCurve curve);

// The line's water at one station.
struct ProfileStation {
    std::size_t reach = 0;            // index into the line
    double chainage = 0.0;            // m from the line's upstream end
    double invert = 0.0;              // m
    double depth = 0.0;               // above the invert, m; above the crown where surcharged
    double level = 0.0;               // water surface, or hydraulic grade line where surcharged, m
    double energy = 0.0;              // energy line, m
    double velocity = 0.0;            // m/s
    std::optional<double> froude;     // none under pressure
    std::optional<FlowRegime> regime; // none under pressure
    ProfileCurve curve = ProfileCurve::Normal;
    bool closed = false;          // a closed section (its top width vanishes at its crown)
    double fill = 0.0;            // depth / section height, at most 1
    double surcharge = 0.0;       // grade line above the crown, m; 0 when free
    std::optional<double> ground; // m, when the line gives it
    bool flooding = false;        // water above the ground (or over an open section's banks)
    double criticalDepth = 0.0;   // m, for the critical-depth line
};

struct ProfileReachSummary {
    double slope = 0.0;                // bed slope S0 (fall / length)
    std::optional<double> normalDepth; // m; none on a flat or adverse bed
    double criticalDepth = 0.0;        // m
    double height = 0.0;               // section height (crown or bank), m
    std::string profile;               // the curves along the reach, upstream first, "+"
    // Critical depth stands above the crown (where it is the crown's depth) or above the banks
    // (between vertical walls on them): the water there is surcharged or flooding.
    bool criticalAboveTop = false;
};

struct HydraulicJump {
    std::size_t reach = 0;
    double chainage = 0.0;    // m
    double depthBefore = 0.0; // supercritical, m
    double depthAfter = 0.0;  // its sequent depth, m
};

struct WaterProfile {
    std::vector<ProfileStation> stations; // upstream first; a jump has two at its chainage
    std::vector<ProfileReachSummary> reaches;
    std::vector<HydraulicJump> jumps;
};

struct ProfileResult {
    std::optional<WaterProfile> profile;
    std::string refusal; // empty when computed
};

// The profile of `line` (upstream first) under `options`, or the message that refuses it.
ProfileResult computeWaterProfile(const std::vector<ProfileReach>& line,
                                  const ProfileOptions& options);

// The profile as the table varenzo-calc prints and the profile window shows: a heading of
// columns, one line a station (chainage, invert, depth, level and energy in m, velocity,
// Froude, regime, curve, and for closed sections fill and pressure head above the crown),
// then one line a reach and one a jump.
std::vector<std::string> profileTable(const WaterProfile& profile,
                                      const std::vector<ProfileReach>& line);
// The same lines, each handed to `emit` in turn (without its line break) and kept by none:
// a long line's table needs no more memory than one of its lines.
void writeProfileTable(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                       const std::function<void(std::string_view)>& emit);

// The widths of the table's columns, characters.
inline constexpr std::array<std::size_t, 11> ProfileColumnWidths = {11, 11, 12, 11, 12, 8,
                                                                    7,  15, 6,  7,  11};

} // namespace varenzo
