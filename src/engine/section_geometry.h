#pragma once
// The geometry of the six section families, computed on a section's dimensions.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "engine/engine_types.h"
#include "engine/surveyed_geometry.h"

namespace varenzo {

// An ovoid sewer, 2 r wide and 3 r high.
struct OvoidShape {
    double radius = 0.0;        // cm
    double fullArea = 0.0;      // cm²
    double fullPerimeter = 0.0; // m
};

// A rectangular or trapezoidal channel.
struct ChannelShape {
    double width = 0.0;     // bottom width b, cm
    double maxDepth = 0.0;  // h max, cm
    double sideAngle = 0.0; // alfa, degrees
    bool operator==(const ChannelShape&) const = default;
};

// A circular pipe.
struct CircleShape {
    double innerDiameter = 0.0; // mm
};

// One row of a special section's table: the wetted perimeter and area up to a depth.
struct SpecialPoint {
    std::uint16_t depth = 0;     // cm
    std::uint16_t perimeter = 0; // cm
    std::uint16_t area = 0;      // cm²
    bool operator==(const SpecialPoint&) const = default;
};
inline constexpr int SpecialRowCount = 20;
using SpecialRows = std::array<SpecialPoint, SpecialRowCount>;

// A section's family with its dimensions: OvoidShape for the ovoids, ChannelShape for both
// channel families, CircleShape for the pipes, SpecialRows for the special sections and
// SurveyedShape for the surveyed ones.
struct SectionShape {
    SectionFamily family = SectionFamily::Ovoid;
    std::variant<OvoidShape, ChannelShape, CircleShape, SpecialRows, SurveyedShape> dimensions;
};

struct DepthValues {
    double area = 0.0;   // wetted area, m²
    double radius = 0.0; // hydraulic radius, m
    // Maximum depth, m; the special family gives none and the caller keeps what it has.
    std::optional<double> maxDepth;
    // A surveyed section's equivalent Manning's n from the n of its parts, s/m^1/3.
    std::optional<double> manningN;
};

struct FullSectionValues {
    double maxDepth = 0.0;          // m
    double perimeter = 0.0;         // m
    double area = 0.0;              // m²
    double radius = 0.0;            // m
    std::optional<double> manningN; // as in DepthValues
};

// The roughness that holds where a section has the equivalent n `sectionN`: that n when
// `roughness` takes the section's own, `roughness` itself otherwise. Inline: every step of a
// depth search calls it.
inline Roughness roughnessAt(Roughness roughness, std::optional<double> sectionN) {
    if (roughness.sectionN && sectionN) {
        roughness.coefficient = *sectionN;
    }
    return roughness;
}

// Two depths (m) are one when they differ by no more than this fraction: a depth typed in cm,
// a diameter read in mm or a table row in cm reach metres by different roundings, and the
// last bits must not decide whether the section is full. It is far below any printed digit.
inline constexpr double DepthMatchTolerance = 1e-9;
bool sameDepth(double a, double b);

// Whether a channel's side angle (degrees) leaves the section a positive width: its cosine,
// with the catalogue's 57.2 divisor, must be above 0.
bool usableSideAngle(double degrees);

// Wetted area and hydraulic radius at depth h (m).
DepthValues sectionAtDepth(const SectionShape& shape, double depth);

// The full section's values.
FullSectionValues fullSection(const SectionShape& shape);

// The ovoid's normalised curves: wetted area / H² and wetted perimeter / H at x = h / H.
double ovoidAreaRatio(double x);
double ovoidPerimeterRatio(double x);
// The area curve's slope d(A/H²)/dx on the interval that holds x; 0 outside [0, 1].
double ovoidAreaSlope(double x);

} // namespace varenzo
