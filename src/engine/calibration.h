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

// The coefficient of the roughness's formula (n, gamma, Ks, m or k in mm, at its water
// temperature; its own coefficient is not used) with which `shape` carries flow Q (m³/s) at
// depth h (m) and slope J. "Pvc" has no coefficient; a flow that no positive coefficient gives,
// or one outside the coefficient's limits, is refused, and so is a flow that no wall roughness
// from 0.001 to 50 mm gives.
CalibrationResult calibrateCoefficient(const SectionShape& shape, Roughness roughness, double flow,
                                       double slope, double depth);

} // namespace varenzo
