#pragma once
// The design of a network: the flows of every reach from the catchments and inhabitants
// upstream (kinematic or reservoir method), the sizing of the `auto` reaches from a catalogue
// series and their laying under the ground, then the checks of every reach.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/section_tables.h"
#include "network/network.h"

namespace varenzo {

// What a reach's check found.
enum class ReachMessageCode {
    NotCarried, // no section of the series carries the flow: `value` the flow, `limit` the
                // largest section's capacity (m³/s)
    Surcharged, // a given section does not carry the flow: `value` the flow, `limit` its capacity
    FillAbove,  // `value` the fill ratio, `limit` the largest allowed
    VelocityBelow, // m/s
    VelocityAbove, // m/s
    SelfCleansing, // at the minimum flow: `value` the velocity (m/s) or shear (Pa), `limit` the
                   // rule's
    CoverBelow,    // `value` the least cover of its two ends (m), `limit` the minimum
    SlopeBelow,    // a given slope under the least one (plain ratios)
    DropAbove,     // the drop at its upstream manhole (m), `limit` the largest allowed
    NotConverged,  // its flow, size and tc (or w) still changed after the iterations' limit
};

struct ReachMessage {
    ReachMessageCode code;
    double value = 0.0;
    double limit = 0.0;
};

// A message in the current language.
std::string reachMessageText(const ReachMessage& message);

struct DesignedReach {
    double upstreamArea = 0.0;    // ha, its own catchment and all upstream
    double runoff = 0.0;          // area-weighted φ of that area
    double inhabitants = 0.0;     // upstream, its own included
    double upstreamLength = 0.0;  // m of sewer upstream, its own included
    double tc = 0.0;              // min, time of concentration (kinematic), or travel time
    double intensity = 0.0;       // mm/h (kinematic)
    double specificStorage = 0.0; // w, m (reservoir)
    double udometric = 0.0;       // u, l/(s·ha) (reservoir)
    double storm = 0.0;           // m³/s
    double sewageMean = 0.0;      // m³/s
    double sewagePeak = 0.0;      // m³/s, infiltration included
    double sewageMin = 0.0;       // m³/s, infiltration included
    double inflow = 0.0;          // point inflows upstream, m³/s
    double designFlow = 0.0;      // m³/s
    double minFlow = 0.0;         // m³/s
    std::string section;          // as given, or the chosen pipe as "pipe:CODE"
    std::string sectionName;      // as given, or the chosen pipe's name
    SectionShape shape;
    double height = 0.0;                   // section height, m
    double slope = 0.0;                    // plain ratio
    double invertUp = 0.0;                 // m
    double invertDown = 0.0;               // m
    double drop = 0.0;                     // at its upstream manhole, below the alignment, m
    std::optional<double> depth;           // normal depth at the design flow, m
    std::optional<double> fill;            // depth / height
    std::optional<double> velocity;        // m/s
    std::optional<double> minFlowVelocity; // m/s, at the minimum flow
    std::optional<double> minFlowShear;    // Pa, at the minimum flow
    double coverUp = 0.0;                  // m of ground above the section's crown
    double coverDown = 0.0;
    int iterations = 0; // of its tc or w iteration
    std::vector<ReachMessage> messages;
};

struct DesignedManhole {
    std::optional<double> invertIn;  // lowest invert of the reaches into it, m
    std::optional<double> invertOut; // invert of the reach leaving it, m
    double depth = 0.0;              // ground to its lowest invert, m
    double drop = 0.0;               // the drop of the reach leaving it, m
    std::optional<double> level;     // water level at its outgoing (or incoming) reach, m
};

struct DesignedNetwork {
    std::vector<DesignedReach> reaches;    // in the order of Network::reaches
    std::vector<DesignedManhole> manholes; // in the order of Network::manholes
    int iterations = 0; // the most any reach took: the iteration of tc (or w) to its end
    bool converged = true;
};

// The water levels of the manholes, reach by reach from the outfall up: a reach whose water
// below stands no higher than its own at normal depth runs at normal depth (entering at
// critical depth where that is supercritical, as the engine starts a steep reach); elsewhere the
// profile engine follows the backwater up it from the level at its downstream manhole
// (critical depth where that stands below its invert), in two steps. A manhole's level is the
// water entering its outgoing reach raised by loss_k·V²/2g. A reach the engine refuses keeps
// its level at uniform flow.
void placeProfileLevels(const Network& network, DesignedNetwork& designed);

// The iterations a reach may take before it is told as not converged.
inline constexpr int MaxDesignIterations = 50;

// The pipes of `series` (by its name's text, as `size --series`) the sizing tries, smallest
// first, one per inner diameter.
std::vector<int> seriesPipeCodes(const SectionCatalogue& tables, std::string_view series);

// Harmon's peaking factor of the sewage flow for `inhabitants`: 1 + 14/(4 + √(P/1000)).
double harmonPeakFactor(double inhabitants);

// Rainfall intensity (mm/h) of a storm lasting `minutes` on the curve h = a·t^n.
double rainfallIntensity(const DesignSettings& settings, double minutes);

// The designed network, or the refusal when `auto` reaches have no series to be sized from.
std::variant<DesignedNetwork, NetworkRefusal> designNetwork(const SectionCatalogue& tables,
                                                            const Network& network,
                                                            const DesignSettings& settings);

} // namespace varenzo
