#include "engine/section_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace varenzo {

namespace {

// What the water fills at a depth.
struct Wet {
    double area = 0.0;          // m²
    double perimeter = 0.0;     // m
    double topWidth = 0.0;      // m
    double perimeterRate = 0.0; // dP/dh
    double topWidthRate = 0.0;  // dT/dh
};

// dP/dh where both walls are arcs of radius `radius` whose centres stand `offset` (m) across
// from where the water meets them: the arc grows by radius/offset on each side.
double arcPerimeterRate(double radius, double offset) {
    return 2.0 * radius / offset;
}

// The area between a circle of radius R and its vertical diameter, from the centre's level up
// to u above it (u may be negative): ∫₀ᵘ √(R² − y²) dy.
double circleStrip(double u, double radius) {
    u = std::clamp(u, -radius, radius);
    return (u * std::sqrt(radius * radius - u * u) + radius * radius * std::asin(u / radius)) / 2.0;
}

// The standard egg of radius r (m) filled to depth h (m), 0 <= h <= 3 r. From the invert up:
// the invert arc (radius r/2, centre r/2 above the invert) up to 0.2 r, where it meets the
// side arcs (radius 3 r, centres 2 r to the other side at the height 2 r) that run up to the
// springing line at 2 r, where the crown arc (radius r, centre at 2 r) takes over.
Wet ovoidAt(double r, double h) {
    constexpr double InvertTop = 0.2;         // where the invert arc meets the side arcs, in r
    constexpr double Springing = 2.0;         // where the side arcs meet the crown arc, in r
    constexpr double SideAngleAtInvert = 0.6; // sine of the side arcs' angle at InvertTop
    const double invertTop = InvertTop * r;
    const double springing = Springing * r;
    // the invert arc: a circular segment of radius r/2 and half-angle φ, sin(φ/2) = √(h/r)
    const double hi = std::min(h, invertTop);
    const double halfAngle = 2.0 * std::asin(std::sqrt(hi / r));
    double halfWidth = std::sqrt(hi * (r - hi));
    double area = r * r / 4.0 * halfAngle - (r / 2.0 - hi) * halfWidth;
    double perimeter = r * halfAngle;
    double perimeterRate = arcPerimeterRate(r / 2.0, halfWidth);
    // dT/dh, each arc's half width being √(ρ² − y²) from its centre's level
    double topWidthRate = (r - 2.0 * hi) / halfWidth;
    if (h > invertTop) {
        const double hs = std::min(h, springing);
        const double side = 3.0 * r;
        area +=
            2.0 * (circleStrip(hs - springing, side) - circleStrip(invertTop - springing, side)) -
            2.0 * springing * (hs - invertTop);
        perimeter +=
            2.0 * side * (std::asin((hs - springing) / side) + std::asin(SideAngleAtInvert));
        halfWidth =
            std::sqrt(std::max(side * side - (hs - springing) * (hs - springing), 0.0)) - springing;
        perimeterRate = arcPerimeterRate(side, halfWidth + springing);
        topWidthRate = 2.0 * (springing - hs) / (halfWidth + springing);
    }
    if (h > springing) {
        area += 2.0 * circleStrip(h - springing, r);
        perimeter += 2.0 * r * std::asin(std::min((h - springing) / r, 1.0));
        const double belowCrown = 3.0 * r - h; // so that the crown has no width at all
        halfWidth = std::sqrt(std::max(belowCrown * (2.0 * r - belowCrown), 0.0));
        perimeterRate = arcPerimeterRate(r, halfWidth);
        topWidthRate = -2.0 * (h - springing) / halfWidth;
    }
    return {area, perimeter, 2.0 * halfWidth, perimeterRate, topWidthRate};
}

// A rectangular channel b wide whose bottom falls across the width at the angle theta. Depths
// are measured from the bottom's high edge, so the wedge b²·tanθ/2 under it is wet at depth 0;
// both walls count down to the bottom, the deep one b·tanθ further.
Wet rectangularAt(double b, double h, double theta) {
    const double drop = b * std::tan(theta);
    return {b * h + b * drop / 2.0, 2.0 * h + drop + b / std::cos(theta), b, 2.0, 0.0};
}

// Trapezoidal channel with both walls leaning outward by theta from the vertical.
Wet trapezoidalAt(double b, double h, double theta) {
    const double top = b + 2.0 * h * std::tan(theta);
    return {(top + b) * h / 2.0, b + 2.0 * h / std::cos(theta), top, 2.0 / std::cos(theta),
            2.0 * std::tan(theta)};
}

// Circular segment filled to depth h in a pipe of radius r.
// Below this share of the radius a film's angle comes from its chord and its area from the
// series of φ − sin φ: the arcsine of a number near 1 and the difference of two near angles
// lose digits there (a billionth of a 3e-5 m film's flow in a DN 500 pipe).
constexpr double ThinFilmShare = 0.01;

Wet pipeAt(double r, double h) {
    const double halfChord = std::sqrt(std::max(h * (2.0 * r - h), 0.0));
    if (h < ThinFilmShare * r) {
        const double phi = 2.0 * std::atan2(halfChord, r - h);
        const double x2 = phi * phi;
        // φ − sin φ = φ³/3! − φ⁵/5! + …, to φ¹³
        const double series =
            phi * x2 / 6.0 *
            (1.0 -
             x2 / 20.0 *
                 (1.0 - x2 / 42.0 * (1.0 - x2 / 72.0 * (1.0 - x2 / 110.0 * (1.0 - x2 / 156.0)))));
        return {r * r * series / 2.0, r * phi, 2.0 * halfChord, arcPerimeterRate(r, halfChord),
                2.0 * (r - h) / halfChord};
    }
    const double phi = h < r ? std::numbers::pi - 2.0 * std::asin((r - h) / r)
                             : std::numbers::pi + 2.0 * std::asin((h - r) / r);
    // sin(phi) = 2·(r - h)·(half chord)/r², without a sine of its own
    const double sinPhi = 2.0 * (r - h) * halfChord / (r * r);
    return {r * r * (phi - sinPhi) / 2.0, r * phi, 2.0 * halfChord, arcPerimeterRate(r, halfChord),
            2.0 * (r - h) / halfChord};
}

// The last row that holds a depth (row 1 when no later row does), as an index from 0.
std::size_t lastUsedRow(const SpecialRows& rows) {
    std::size_t last = 0;
    for (std::size_t j = 1; j < rows.size(); ++j) {
        if (rows[j].depth > 0) {
            last = j;
        }
    }
    return last;
}

// A special section at depth h (m): straight between the bottom and the first row and between
// each row and the next, up to the last used row. A depth on a row takes the interval above it
// (the last row the one below), whose slope dA/dh is the top width; an interval whose depth
// does not rise is passed over. Outside the rows the section is dry.
// The share of a depth by which it may miss a row and still be on it: a few roundings.
constexpr double RowSnap = 1e-14;

Wet specialAt(const SpecialRows& rows, double h) {
    // The rows are whole centimetres: a depth that is one of them but for the rounding of its
    // conversion (7 cm as 0.07 m) is it. Only that close: a wider snap would flatten the lines
    // into steps that a depth search could stop on without carrying its flow.
    double hc = 100.0 * h;
    if (const double whole = std::round(hc); std::abs(hc - whole) <= RowSnap * whole) {
        hc = whole;
    }
    const std::size_t last = lastUsedRow(rows);
    if (sameDepth(hc, rows[last].depth)) {
        hc = rows[last].depth; // the full depth, however it was rounded
    }
    SpecialPoint below{}; // the bottom
    for (std::size_t j = 0; j <= last; ++j) {
        const SpecialPoint& above = rows[j];
        const double low = below.depth;
        const double high = above.depth;
        if (high > low && hc >= low && (hc < high || (j == last && hc == high))) {
            const double t = (hc - low) / (high - low);
            const double areaStep = static_cast<double>(above.area) - below.area;
            const double perimeterStep = static_cast<double>(above.perimeter) - below.perimeter;
            return {(below.area + t * areaStep) / 10000.0,
                    (below.perimeter + t * perimeterStep) / 100.0, areaStep / (high - low) / 100.0,
                    perimeterStep / (high - low), 0.0};
        }
        below = above;
    }
    return {};
}

DepthValues valuesOf(const Wet& wet, std::optional<double> maxDepth) {
    return {wet.area,         ratioOrZero(wet.area, wet.perimeter),
            maxDepth,         std::nullopt,
            wet.topWidth,     wet.perimeterRate,
            wet.topWidthRate, std::nullopt};
}

// A surveyed section of maximum depth `hmax` (m) at depth h (m).
DepthValues surveyedAt(const SurveyedShape& shape, double h, double hmax) {
    const SurveyedWater water = surveyedWater(shape, h);
    DepthValues at = valuesOf(
        {water.area, water.perimeter, water.topWidth, water.perimeterRate, water.topWidthRate},
        hmax);
    if (water.conveyance > 0.0) {
        at.manningN = equivalentManningN(water.area, at.radius, water.conveyance);
        // n = A^(5/3) P^(-2/3) / K
        at.manningNRate = 5.0 / 3.0 * water.topWidth / water.area -
                          2.0 / 3.0 * water.perimeterRate / water.perimeter -
                          water.conveyanceRate / water.conveyance;
    }
    return at;
}

// The full section of maximum depth `maxDepth` (m) whose water fills `wet`.
FullSectionValues fullOf(double maxDepth, const Wet& wet) {
    return {maxDepth, wet.perimeter, wet.area, ratioOrZero(wet.area, wet.perimeter), std::nullopt};
}

// The ovoids.

DepthValues ovoidAtDepth(const SectionShape& shape, double depth) {
    const double r = std::get<OvoidShape>(shape.dimensions).radius / 100.0;
    const double hmax = 3.0 * r;
    const double h = sameDepth(depth, hmax) ? hmax : depth;
    if (h <= 0.0 || h > hmax) {
        return valuesOf({}, hmax);
    }
    return valuesOf(ovoidAt(r, h), hmax);
}

FullSectionValues ovoidFull(const SectionShape& shape) {
    const double r = std::get<OvoidShape>(shape.dimensions).radius / 100.0;
    return fullOf(3.0 * r, r > 0.0 ? ovoidAt(r, 3.0 * r) : Wet{});
}

// The rectangular and the trapezoidal channels, by the water they hold at a depth.

template <Wet (*Water)(double b, double h, double theta)>
DepthValues channelAtDepth(const SectionShape& shape, double depth) {
    const auto& c = std::get<ChannelShape>(shape.dimensions);
    const double hmax = c.maxDepth / 100.0;
    if (depth < 0.0) {
        return valuesOf({}, hmax);
    }
    return valuesOf(Water(c.width / 100.0, depth, c.sideAngle * RadiansPerDegree), hmax);
}

template <Wet (*Water)(double b, double h, double theta)>
FullSectionValues channelFull(const SectionShape& shape) {
    const auto& c = std::get<ChannelShape>(shape.dimensions);
    const double hmax = c.maxDepth / 100.0;
    return fullOf(hmax, hmax > 0.0 ? Water(c.width / 100.0, hmax, c.sideAngle * RadiansPerDegree)
                                   : Wet{});
}

// The circular pipes.

DepthValues pipeAtDepth(const SectionShape& shape, double depth) {
    const double d = std::get<CircleShape>(shape.dimensions).innerDiameter / 1000.0;
    const double h = sameDepth(depth, d) ? d : depth;
    if (h <= 0.0 || h > d) {
        return valuesOf({}, d);
    }
    return valuesOf(pipeAt(d / 2.0, h), d);
}

FullSectionValues pipeFull(const SectionShape& shape) {
    const double r = std::get<CircleShape>(shape.dimensions).innerDiameter / 2000.0;
    return fullOf(2.0 * r, {std::numbers::pi * r * r, 2.0 * std::numbers::pi * r, 0.0});
}

// The special sections: the maximum depth is the table's, which the caller keeps.

DepthValues specialAtDepth(const SectionShape& shape, double depth) {
    return valuesOf(specialAt(std::get<SpecialRows>(shape.dimensions), depth), std::nullopt);
}

FullSectionValues specialFull(const SectionShape& shape) {
    const auto& rows = std::get<SpecialRows>(shape.dimensions);
    if (rows[0].depth == 0) {
        return {};
    }
    const auto& row = rows[lastUsedRow(rows)];
    return fullOf(row.depth / 100.0, {row.area / 10000.0, row.perimeter / 100.0});
}

// The surveyed sections, with the equivalent n of their parts.

DepthValues surveyedAtDepth(const SectionShape& shape, double depth) {
    const auto& surveyed = std::get<SurveyedShape>(shape.dimensions);
    const double hmax = surveyed.maxDepth();
    return surveyedAt(surveyed, sameDepth(depth, hmax) ? hmax : depth, hmax);
}

FullSectionValues surveyedFull(const SectionShape& shape) {
    const auto& surveyed = std::get<SurveyedShape>(shape.dimensions);
    const double hmax = surveyed.maxDepth();
    const SurveyedWater water = surveyedWater(surveyed, hmax);
    FullSectionValues full = fullOf(hmax, {water.area, water.perimeter});
    if (water.conveyance > 0.0) {
        full.manningN = equivalentManningN(full.area, full.radius, water.conveyance);
    }
    return full;
}

// The closed families' sections of one size: the ovoid of radius 1 m and the pipe of 1 m bore.
SectionShape ovoidReference() {
    return {SectionFamily::Ovoid, OvoidShape{100.0}};
}
SectionShape pipeReference() {
    return {SectionFamily::Pipe, CircleShape{1000.0}};
}

template <SectionFamily Family, class Dimensions> SectionShape emptyOf() {
    return {Family, Dimensions{}};
}

// The geometry of each family: plain functions, so that a depth search pays one indirect call
// per step and no more.
struct FamilyGeometry {
    SectionFamily family;
    DepthValues (*atDepth)(const SectionShape& shape, double depth);
    FullSectionValues (*full)(const SectionShape& shape);
    // the family with its kind of dimensions, all zero
    SectionShape (*empty)();
    SectionKind kind;
    // the closed families' reference section; nullptr for the others
    SectionShape (*closedReference)();
    bool carriesManningN;
};

// In the order of SectionFamily.
constexpr std::array<FamilyGeometry, SectionFamilyCount> Geometry = {{
    {SectionFamily::Ovoid, ovoidAtDepth, ovoidFull, emptyOf<SectionFamily::Ovoid, OvoidShape>,
     SectionKind::Closed, ovoidReference, false},
    {SectionFamily::Rectangular, channelAtDepth<rectangularAt>, channelFull<rectangularAt>,
     emptyOf<SectionFamily::Rectangular, ChannelShape>, SectionKind::Channel, nullptr, false},
    {SectionFamily::Trapezoidal, channelAtDepth<trapezoidalAt>, channelFull<trapezoidalAt>,
     emptyOf<SectionFamily::Trapezoidal, ChannelShape>, SectionKind::Channel, nullptr, false},
    {SectionFamily::Pipe, pipeAtDepth, pipeFull, emptyOf<SectionFamily::Pipe, CircleShape>,
     SectionKind::Closed, pipeReference, false},
    {SectionFamily::Special, specialAtDepth, specialFull,
     emptyOf<SectionFamily::Special, SpecialRows>, SectionKind::Free, nullptr, false},
    {SectionFamily::Surveyed, surveyedAtDepth, surveyedFull,
     emptyOf<SectionFamily::Surveyed, SurveyedShape>, SectionKind::Free, nullptr, true},
}};

static_assert(inFamilyOrder(Geometry), "the geometry table runs in the order of SectionFamily");

const FamilyGeometry& geometryOf(SectionFamily family) {
    return Geometry[static_cast<std::size_t>(family)];
}

} // namespace

bool sameDepth(double a, double b) {
    return std::abs(a - b) <= DepthMatchTolerance * std::max(std::abs(a), std::abs(b));
}

bool usableSideAngle(double degrees) {
    return degrees >= 0.0 && degrees < 90.0;
}

SectionShape emptyShape(SectionFamily family) {
    return geometryOf(family).empty();
}

SectionKind sectionKind(SectionFamily family) {
    return geometryOf(family).kind;
}

SectionShape closedReference(SectionFamily family) {
    return geometryOf(family).closedReference();
}

bool carriesManningN(SectionFamily family) {
    return geometryOf(family).carriesManningN;
}

DepthValues sectionAtDepth(const SectionShape& shape, double depth) {
    return geometryOf(shape.family).atDepth(shape, depth);
}

FullSectionValues fullSection(const SectionShape& shape) {
    return geometryOf(shape.family).full(shape);
}

std::optional<double> topWidth(const SectionShape& shape, double depth) {
    const double maxDepth = fullSection(shape).maxDepth;
    if (depth < 0.0 || depth > maxDepth) {
        return std::nullopt;
    }
    return surfaceWidth(sectionAtDepth(shape, depth).topWidth, depth, maxDepth);
}

std::optional<double> surfaceWidth(double width, double depth, double maxDepth) {
    if (depth < 0.0 || depth > maxDepth || !(width > 0.0) || !std::isfinite(width)) {
        return std::nullopt;
    }
    return width;
}

} // namespace varenzo
