#pragma once
// Which pipes of the catalogue carry a flow at a slope within the designer's limits.
#include <string>
#include <vector>

#include "catalogue/section_tables.h"
#include "engine/engine_types.h"

namespace varenzo {

struct SizingLimits {
    double maxFill = 0.7;     // largest h/D
    double minVelocity = 0.5; // m/s
    double maxVelocity = 4.0; // m/s
    std::string series; // only the series whose name holds this text, in any case; empty for all
};

struct SizingCandidate {
    int code = 0;               // the pipe's code in the catalogue
    std::string description;    // as the report's first line names it
    double innerDiameter = 0.0; // mm
    double depth = 0.0;         // normal depth, m
    double fillRatio = 0.0;     // h/D
    double velocity = 0.0;      // m/s
    double shearStress = 0.0;   // Pa
};

// The pipes that fit, smallest inner diameter first; when none does, the message that says
// which limit the largest pipe of the selection breaks.
struct SizingResult {
    std::vector<SizingCandidate> candidates;
    std::string refusal;
};

// The pipes of `tables` that carry flow Q (m³/s) at slope J with `roughness` within `limits`.
SizingResult sizePipes(const SectionCatalogue& tables, double flow, double slope,
                       Roughness roughness, const SizingLimits& limits);

} // namespace varenzo
