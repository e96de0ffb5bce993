#include "engine/surveyed_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/texts.h"

namespace varenzo {

namespace {

// A Manning's n that the problems accept, as their coefficient range.
constexpr double SegmentNLow = 0.0001;
constexpr double SegmentNHigh = 10.0;

SurveyFault atPoint(std::string_view message, std::size_t index, int value) {
    return {index, value, std::string(message) + std::to_string(index + 1)};
}

// R^(2/3) as the cube root of R², cheaper than a power and exact at R = 1.
double twoThirds(double radius) {
    return std::cbrt(radius * radius);
}

// What one part of the section (a run of segments with one n) adds to the water.
struct Part {
    double area = 0.0;
    double perimeter = 0.0;
};

double partConveyance(const Part& part, double n) {
    if (!(part.area > 0.0) || !(part.perimeter > 0.0)) {
        return 0.0;
    }
    return part.area * twoThirds(part.area / part.perimeter) / n;
}

} // namespace

std::optional<SurveyFault> surveyFault(std::span<const SurveyPoint> points) {
    if (points.size() < static_cast<std::size_t>(SurveyPointsMin) ||
        points.size() > static_cast<std::size_t>(SurveyPointsMax)) {
        return SurveyFault{0, 0, std::string(texts::SurveyPointCount)};
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SurveyPoint& p = points[i];
        const double values[] = {p.station, p.elevation, p.n};
        for (int v = 0; v < 3; ++v) {
            if (!std::isfinite(values[v])) {
                return atPoint(texts::SurveyPointNotANumber, i, v);
            }
        }
        if (i > 0 && p.station < points[i - 1].station) {
            return atPoint(texts::SurveyStationBack, i, 0);
        }
        if (i + 1 < points.size() && !(p.n >= SegmentNLow && p.n <= SegmentNHigh)) {
            return atPoint(texts::SurveyNOutOfRange, i, 2);
        }
    }
    return std::nullopt;
}

std::string surveyRefusal(std::span<const SurveyPoint> points) {
    const auto fault = surveyFault(points);
    return fault ? fault->message : std::string();
}

double lowestElevation(const SurveyedShape& shape) {
    double lowest = shape.points.empty() ? 0.0 : shape.points.front().elevation;
    for (const SurveyPoint& p : shape.points) {
        lowest = std::min(lowest, p.elevation);
    }
    return lowest;
}

double surveyedMaxDepth(const SurveyedShape& shape) {
    if (shape.points.empty()) {
        return 0.0;
    }
    return std::min(shape.points.front().elevation, shape.points.back().elevation) -
           lowestElevation(shape);
}

SurveyedWater surveyedWater(const SurveyedShape& shape, double depth) {
    SurveyedWater water;
    const auto& pts = shape.points;
    if (!(depth > 0.0) || pts.size() < 2) {
        return water;
    }
    const double level = lowestElevation(shape) + depth;
    Part part;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const SurveyPoint& a = pts[i];
        const SurveyPoint& b = pts[i + 1];
        if (i > 0 && a.n != pts[i - 1].n) {
            // a vertical line at this station closes the part on its left
            water.conveyance += partConveyance(part, pts[i - 1].n);
            part = {};
        }
        const double da = level - a.elevation; // depth of water over each end
        const double db = level - b.elevation;
        if (da <= 0.0 && db <= 0.0) {
            continue;
        }
        const double dx = b.station - a.station;
        const double length = std::hypot(dx, b.elevation - a.elevation);
        double wet = 1.0; // the wetted fraction of the segment
        double area = 0.0;
        if (da >= 0.0 && db >= 0.0) {
            area = dx * (da + db) / 2.0;
        } else {
            const double deep = std::max(da, db);
            wet = deep / (deep - std::min(da, db));
            area = dx * wet * deep / 2.0;
        }
        part.area += area;
        part.perimeter += length * wet;
        water.area += area;
        water.perimeter += length * wet;
        water.topWidth += dx * wet;
    }
    water.conveyance += partConveyance(part, pts[pts.size() - 2].n);
    return water;
}

double equivalentManningN(double area, double radius, double conveyance) {
    return conveyance > 0.0 ? area * twoThirds(radius) / conveyance : 0.0;
}

} // namespace varenzo
