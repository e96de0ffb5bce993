#pragma once
// The roughness coefficient that a measured flow implies.
#include <optional>
#include <string>

#include "engine/engine_types.h"
#include "engine/section_geometry.h"

namespace varenzo {

// The coefficient, or the message that tells why there is none.
struct CalibrationResult {
    std::optional<double> coefficient;
    std::string refusal; // empty when found
    // A coefficient outside the range of the reference tables: the warning to show before it
    // is used; empty otherwise.
    std::string warning;
};

// The coefficient of `formula` (Manning's n or Bazin's gamma) with which `shape` carries flow Q
// (m³/s) at depth h (m) and slope J. "Pvc" has no coefficient; a flow that no positive
// coefficient gives, or one outside the coefficient's limits, is refused.
CalibrationResult calibrateCoefficient(const SectionShape& shape, ResistanceFormula formula,
                                       double flow, double slope, double depth);

} // namespace varenzo
