#pragma once
// The geometry of the six section families, computed on a section's dimensions.
#include <array>
#include <cstdint>
#include <numbers>
#include <optional>
#include <variant>

#include "engine/engine_types.h"
#include "engine/surveyed_geometry.h"

namespace varenzo {

// An ovoid sewer of the standard egg shape, 2 r wide and 3 r high: a crown arc of radius r,
// two side arcs of radius 3 r and an invert arc of radius r / 2, each meeting the next without
// a corner.
struct OvoidShape {
    double radius = 0.0; // r, cm
    bool operator==(const OvoidShape&) const = default;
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
    bool operator==(const CircleShape&) const = default;
};

// One row of a special section's table: the wetted perimeter and area up to a depth. Between
// rows, and from the bottom (depth, perimeter and area 0) to the first row, the section is
// taken as varying linearly.
struct SpecialPoint {
    std::uint32_t depth = 0;     // cm
    std::uint32_t perimeter = 0; // cm
    std::uint32_t area = 0;      // cm²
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
    bool operator==(const SectionShape&) const = default;
};

struct DepthValues {
    double area = 0.0;   // wetted area, m²
    double radius = 0.0; // hydraulic radius, m
    // Maximum depth, m; the special family gives none and the caller keeps what it has.
    std::optional<double> maxDepth;
    // A surveyed section's equivalent Manning's n from the n of its parts, s/m^1/3.
    std::optional<double> manningN;
    // The width of the water surface, dA/dh, m; 0 where the surface has none (a dry invert,
    // the crown).
    double topWidth = 0.0;
    // How fast the wetted perimeter grows with the depth, dP/dh; infinite where a wall is
    // level (a pipe's invert and crown).
    double perimeterRate = 0.0;
    // How fast the top width grows with the depth, dT/dh; below 0 where the walls close in.
    double topWidthRate = 0.0;
    // How fast the logarithm of the surveyed section's equivalent n changes with the depth,
    // d(ln n)/dh, 1/m; with manningN.
    std::optional<double> manningNRate;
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

// Channel side angles are given in degrees.
inline constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

// numerator / denominator, or 0 where the denominator is not positive (a dry section).
inline double ratioOrZero(double numerator, double denominator) {
    return denominator > 0.0 ? numerator / denominator : 0.0;
}

// Whether a channel's side angle (degrees) makes a section: 0 <= alfa < 90.
bool usableSideAngle(double degrees);

// What the depth searches may take as known of a family's sections.
enum class SectionKind {
    // A channel whose walls never lean inwards (rectangular, trapezoidal): its area, hydraulic
    // radius and A³/T all grow over the whole depth.
    Channel,
    // A closed section (pipe, ovoid): its flow peaks below the crown and falls back to the full
    // flow at it; A³/T rises to infinity at the crown. One section of the family, drawn as a
    // dimensionless curve, gives the first depth of every size.
    Closed,
    // A section of any outline (a table of rows, surveyed points): its curves are sampled.
    Free,
};
SectionKind sectionKind(SectionFamily family);

// The section of one size of a closed family, whose dimensionless flow curve serves all its
// sizes.
SectionShape closedReference(SectionFamily family);

// A section of `family` with dimensions of the family's kind, all zero or empty: what a
// reader of the dimensions fills in.
SectionShape emptyShape(SectionFamily family);

// Whether the family's sections carry their own Manning's n (the surveyed sections' points).
bool carriesManningN(SectionFamily family);

// Wetted area, hydraulic radius and top width at depth h (m).
DepthValues sectionAtDepth(const SectionShape& shape, double depth);

// The full section's values: those of the section at its maximum depth.
FullSectionValues fullSection(const SectionShape& shape);

// The top width (m) of `shape` at depth h (m); nothing where the surface has no width or the
// depth is outside the section.
std::optional<double> topWidth(const SectionShape& shape, double depth);
// The same from the width `width` (DepthValues::topWidth) measured at depth h (m) in a section
// of maximum depth `maxDepth` (m).
std::optional<double> surfaceWidth(double width, double depth, double maxDepth);

} // namespace varenzo
