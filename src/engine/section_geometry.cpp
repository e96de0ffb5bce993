#include "engine/section_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace varenzo {

namespace {

struct CurvePoint {
    double x, y;
};

constexpr std::array<CurvePoint, 18> OvoidAreaCurve = {{
    {0.047, 0.013},
    {0.113, 0.028},
    {0.157, 0.044},
    {0.204, 0.068},
    {0.266, 0.099},
    {0.321, 0.125},
    {0.354, 0.144},
    {0.442, 0.196},
    {0.485, 0.224},
    {0.547, 0.263},
    {0.591, 0.293},
    {0.657, 0.336},
    {0.723, 0.382},
    {0.788, 0.421},
    {0.85, 0.464},
    {0.92, 0.487},
    {0.974, 0.508},
    {1.0, 0.52},
}};

constexpr std::array<CurvePoint, 20> OvoidPerimeterCurve = {{
    {0.055, 0.276}, {0.106, 0.394}, {0.147, 0.513}, {0.198, 0.615}, {0.253, 0.741},
    {0.297, 0.844}, {0.348, 0.978}, {0.447, 1.159}, {0.527, 1.333}, {0.593, 1.451},
    {0.645, 1.562}, {0.703, 1.664}, {0.758, 1.79},  {0.817, 1.909}, {0.868, 2.035},
    {0.912, 2.153}, {0.952, 2.326}, {0.967, 2.397}, {0.985, 2.516}, {1.0, 2.66},
}};

// Full-curve values by which the ovoid's table values are scaled.
constexpr double OvoidFullAreaRatio = 0.52;
constexpr double OvoidFullPerimeterRatio = 2.66;

// Angles are stored in degrees and turned into radians with this divisor, as the catalogue's
// figures were always computed.
constexpr double DegreesPerRadian = 57.2;

// Each interval's slope, by the index of its end: every step of a depth search interpolates on
// both curves, and a division there lengthens the chain each step waits on.
template <std::size_t N>
constexpr std::array<double, N> intervalSlopes(const std::array<CurvePoint, N>& curve) {
    std::array<double, N> slopes{};
    for (std::size_t i = 1; i < N; ++i) {
        slopes[i] = (curve[i].y - curve[i - 1].y) / (curve[i].x - curve[i - 1].x);
    }
    return slopes;
}

constexpr auto OvoidAreaSlopes = intervalSlopes(OvoidAreaCurve);
constexpr auto OvoidPerimeterSlopes = intervalSlopes(OvoidPerimeterCurve);

// The first interval [x_i, x_i+1] that holds x in [first x, 1], as the index of its end: the
// one ending at the first point at or past x.
std::size_t intervalEnd(std::span<const CurvePoint> curve, double x) {
    return static_cast<std::size_t>(
        std::lower_bound(curve.begin() + 1, curve.end(), x,
                         [](const CurvePoint& p, double v) { return p.x < v; }) -
        curve.begin());
}

double curveValue(std::span<const CurvePoint> curve, std::span<const double> slopes, double x) {
    if (x < 0.0 || x > 1.0) {
        return 0.0;
    }
    if (x < curve.front().x) {
        return curve.front().y * x / curve.front().x;
    }
    const std::size_t end = intervalEnd(curve, x);
    if (end != curve.size()) {
        const auto& a = curve[end - 1];
        return a.y + slopes[end] * (x - a.x);
    }
    return 0.0;
}

double ratio(double numerator, double denominator) {
    return denominator > 0.0 ? numerator / denominator : 0.0;
}

struct Shape {
    double area, perimeter;
};

// Rectangular channel whose bottom rises across the width at angle theta.
Shape rectangularAt(double b, double h, double theta) {
    const double bottom = b / std::cos(theta);
    return {b * h + b * (bottom * std::sin(theta)) / 2.0, 2.0 * h + bottom};
}

// Trapezoidal channel with both walls leaning outward by theta from the vertical.
Shape trapezoidalAt(double b, double h, double theta) {
    const double wall = h / std::cos(theta);
    const double top = b + 2.0 * wall * std::sin(theta);
    return {(top + b) * h / 2.0, b + 2.0 * wall};
}

// Circular segment filled to depth h in a pipe of radius r.
Shape pipeAt(double r, double h) {
    const double phi = h < r ? std::numbers::pi - 2.0 * std::asin((r - h) / r)
                             : std::numbers::pi + 2.0 * std::asin((h - r) / r);
    // sin(phi) = 2·(r - h)·(half chord)/r², without a sine of its own
    const double halfChord = std::sqrt(std::max(h * (2.0 * r - h), 0.0));
    const double sinPhi = 2.0 * (r - h) * halfChord / (r * r);
    return {r * r * (phi - sinPhi) / 2.0, r * phi};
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

DepthValues specialAt(const SpecialRows& rows, double h) {
    // The rows are whole centimetres: a depth that is one of them in all but its last bits is it.
    double hc = 100.0 * h;
    if (const double whole = std::round(hc); sameDepth(hc, whole)) {
        hc = whole;
    }
    const std::size_t last = lastUsedRow(rows);
    std::optional<std::size_t> k;
    if (rows[last].depth > 0 && hc == rows[last].depth) {
        k = last; // the full depth takes the full section's own row
    } else {
        for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
            if (rows[j].depth <= hc && hc <= rows[j + 1].depth) {
                k = j;
            }
        }
    }
    if (!k) {
        return {0.0, 0.0, std::nullopt, std::nullopt};
    }
    const double area = rows[*k].area / 10000.0;
    const double perimeter = rows[*k].perimeter / 100.0;
    return {area, ratio(area, perimeter), std::nullopt, std::nullopt};
}

// A surveyed section of maximum depth `hmax` (m) at depth h (m).
DepthValues surveyedAt(const SurveyedShape& shape, double h, double hmax) {
    const SurveyedWater water = surveyedWater(shape, h);
    const double radius = ratio(water.area, water.perimeter);
    DepthValues at{water.area, radius, hmax, std::nullopt};
    if (water.conveyance > 0.0) {
        at.manningN = equivalentManningN(water.area, radius, water.conveyance);
    }
    return at;
}

} // namespace

bool sameDepth(double a, double b) {
    return std::abs(a - b) <= DepthMatchTolerance * std::max(std::abs(a), std::abs(b));
}

bool usableSideAngle(double degrees) {
    return std::cos(degrees / DegreesPerRadian) > 0.0;
}

double ovoidAreaRatio(double x) {
    return curveValue(OvoidAreaCurve, OvoidAreaSlopes, x);
}
double ovoidPerimeterRatio(double x) {
    return curveValue(OvoidPerimeterCurve, OvoidPerimeterSlopes, x);
}

double ovoidAreaSlope(double x) {
    const std::span<const CurvePoint> curve = OvoidAreaCurve;
    if (x < 0.0 || x > 1.0) {
        return 0.0;
    }
    if (x < curve.front().x) {
        return curve.front().y / curve.front().x;
    }
    // the interval curveValue interpolates on
    return OvoidAreaSlopes[intervalEnd(curve, x)];
}

DepthValues sectionAtDepth(const SectionShape& shape, double depth) {
    switch (shape.family) {
    case SectionFamily::Ovoid: {
        const auto& o = std::get<OvoidShape>(shape.dimensions);
        const double hmax = 3.0 * o.radius / 100.0;
        const double x = sameDepth(depth, hmax) ? 1.0 : depth / hmax;
        const double area = o.fullArea / 10000.0 * ovoidAreaRatio(x) / OvoidFullAreaRatio;
        const double perimeter = o.fullPerimeter * ovoidPerimeterRatio(x) / OvoidFullPerimeterRatio;
        return {area, ratio(area, perimeter), hmax, std::nullopt};
    }
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal: {
        const auto& c = std::get<ChannelShape>(shape.dimensions);
        const double hmax = c.maxDepth / 100.0;
        if (depth <= 0.0) {
            return {0.0, 0.0, hmax, std::nullopt};
        }
        const double b = c.width / 100.0;
        const double theta = c.sideAngle / DegreesPerRadian;
        const Shape s = shape.family == SectionFamily::Rectangular ? rectangularAt(b, depth, theta)
                                                                   : trapezoidalAt(b, depth, theta);
        return {s.area, ratio(s.area, s.perimeter), hmax, std::nullopt};
    }
    case SectionFamily::Pipe: {
        const double d = std::get<CircleShape>(shape.dimensions).innerDiameter / 1000.0;
        const double h = sameDepth(depth, d) ? d : depth;
        if (h <= 0.0 || h > d) {
            return {0.0, 0.0, d, std::nullopt};
        }
        const Shape s = pipeAt(d / 2.0, h);
        return {s.area, ratio(s.area, s.perimeter), d, std::nullopt};
    }
    case SectionFamily::Special:
        return specialAt(std::get<SpecialRows>(shape.dimensions), depth);
    case SectionFamily::Surveyed: {
        const auto& surveyed = std::get<SurveyedShape>(shape.dimensions);
        const double hmax = surveyed.maxDepth();
        return surveyedAt(surveyed, sameDepth(depth, hmax) ? hmax : depth, hmax);
    }
    }
    return {0.0, 0.0, 0.0, std::nullopt};
}

FullSectionValues fullSection(const SectionShape& shape) {
    FullSectionValues full;
    switch (shape.family) {
    case SectionFamily::Ovoid: {
        const auto& o = std::get<OvoidShape>(shape.dimensions);
        full.maxDepth = 3.0 * o.radius / 100.0;
        full.area = o.fullArea / 10000.0;
        full.perimeter = o.fullPerimeter;
        break;
    }
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal: {
        const auto& c = std::get<ChannelShape>(shape.dimensions);
        full.maxDepth = c.maxDepth / 100.0;
        if (full.maxDepth > 0.0) {
            const double b = c.width / 100.0;
            const double theta = c.sideAngle / DegreesPerRadian;
            const Shape s = shape.family == SectionFamily::Rectangular
                                ? rectangularAt(b, full.maxDepth, theta)
                                : trapezoidalAt(b, full.maxDepth, theta);
            full.area = s.area;
            full.perimeter = s.perimeter;
        }
        break;
    }
    case SectionFamily::Pipe: {
        const double r = std::get<CircleShape>(shape.dimensions).innerDiameter / 2000.0;
        full.maxDepth = 2.0 * r;
        full.area = std::numbers::pi * r * r;
        full.perimeter = 2.0 * std::numbers::pi * r;
        break;
    }
    case SectionFamily::Special:
        if (const auto& rows = std::get<SpecialRows>(shape.dimensions); rows[0].depth > 0) {
            const auto& row = rows[lastUsedRow(rows)];
            full.maxDepth = row.depth / 100.0;
            full.area = row.area / 10000.0;
            full.perimeter = row.perimeter / 100.0;
        }
        break;
    case SectionFamily::Surveyed: {
        const auto& surveyed = std::get<SurveyedShape>(shape.dimensions);
        full.maxDepth = surveyed.maxDepth();
        const SurveyedWater water = surveyedWater(surveyed, full.maxDepth);
        full.area = water.area;
        full.perimeter = water.perimeter;
        full.radius = ratio(full.area, full.perimeter);
        if (water.conveyance > 0.0) {
            full.manningN = equivalentManningN(full.area, full.radius, water.conveyance);
        }
        return full;
    }
    }
    full.radius = ratio(full.area, full.perimeter);
    return full;
}

} // namespace varenzo
