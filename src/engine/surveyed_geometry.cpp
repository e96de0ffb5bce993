#include "engine/surveyed_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/texts.h"
#include "engine/uniform_flow.h"

namespace varenzo {

namespace {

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
    double topWidth = 0.0;      // dA/dh
    double perimeterRate = 0.0; // dP/dh
};

double partConveyance(const Part& part, double n) {
    if (!(part.area > 0.0) || !(part.perimeter > 0.0)) {
        return 0.0;
    }
    return part.area * twoThirds(part.area / part.perimeter) / n;
}

// dK/dh of a part of conveyance K = A^(5/3) P^(-2/3) / n.
double partConveyanceRate(const Part& part, double conveyance) {
    if (!(conveyance > 0.0)) {
        return 0.0;
    }
    return conveyance * (5.0 / 3.0 * part.topWidth / part.area -
                         2.0 / 3.0 * part.perimeterRate / part.perimeter);
}

} // namespace

std::optional<SurveyFault> surveyFault(std::span<const SurveyPoint> points) {
    if (points.size() < static_cast<std::size_t>(SurveyPointsMin) ||
        points.size() > static_cast<std::size_t>(SurveyPointsMax)) {
        return SurveyFault{0, 0, std::string(text(TextId::SurveyPointCount))};
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SurveyPoint& p = points[i];
        const double values[] = {p.station, p.elevation, p.n};
        for (int v = 0; v < 3; ++v) {
            if (!std::isfinite(values[v])) {
                return atPoint(text(TextId::SurveyPointNotANumber), i, v);
            }
        }
        if (i > 0 && p.station < points[i - 1].station) {
            return atPoint(text(TextId::SurveyStationBack), i, 0);
        }
        // each segment's n within the range the problems take of a coefficient
        if (i + 1 < points.size() &&
            !coefficientRefusal({ResistanceFormula::Manning, p.n}).empty()) {
            return atPoint(text(TextId::SurveyNOutOfRange), i, 2);
        }
    }
    return std::nullopt;
}

std::string surveyRefusal(std::span<const SurveyPoint> points) {
    const auto fault = surveyFault(points);
    return fault ? fault->message : std::string();
}

SurveyedShape::SurveyedShape(std::vector<SurveyPoint> points) : points_(std::move(points)) {
    if (points_.empty()) {
        return;
    }
    lowest_ = std::ranges::min(points_, {}, &SurveyPoint::elevation).elevation;
    maxDepth_ = std::min(points_.front().elevation, points_.back().elevation) - lowest_;
    lengths_.reserve(points_.size() - 1);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        lengths_.push_back(std::hypot(points_[i + 1].station - points_[i].station,
                                      points_[i + 1].elevation - points_[i].elevation));
        // a vertical line where n changes closes the part on its left
        if (i + 2 == points_.size() || points_[i + 1].n != points_[i].n) {
            divisions_.push_back({i + 1, points_[i].n});
        }
    }
}

SurveyedWater surveyedWater(const SurveyedShape& shape, double depth) {
    const SurveyPoint* pts = shape.points().data();
    const double* lengths = shape.segmentLengths().data();
    if (!(depth > 0.0) || shape.points().size() < 2) {
        return {};
    }
    const double level = shape.lowestElevation() + depth;
    // Sums in locals: kept in the returned value, the compiler would store them at every
    // segment for fear that the points alias them, and a depth search runs this loop often.
    double conveyance = 0.0;
    double conveyanceRate = 0.0;
    double topWidthRate = 0.0;
    Part total;
    Part part;
    // A part ends where n changes and where the ground reaches the water (the two sides of an
    // island): each wet region carries its own flow.
    const auto closePart = [&](double n) {
        const double k = partConveyance(part, n);
        conveyance += k;
        conveyanceRate += partConveyanceRate(part, k);
        total.area += part.area;
        total.perimeter += part.perimeter;
        total.topWidth += part.topWidth;
        total.perimeterRate += part.perimeterRate;
        part = {};
    };
    std::size_t first = 0;
    for (const SurveyedShape::Division& division : shape.divisions()) {
        for (std::size_t i = first; i < division.end; ++i) {
            const double da = level - pts[i].elevation; // depth of water over each end
            const double db = level - pts[i + 1].elevation;
            if (da <= 0.0 && part.perimeter > 0.0) {
                closePart(division.n);
            }
            const double deep = std::max(da, db);
            if (deep <= 0.0) {
                continue;
            }
            const double shallow = std::min(da, db);
            const double dx = pts[i + 1].station - pts[i].station;
            // the wetted fraction of the segment and the mean depth over it
            const double wet = shallow >= 0.0 ? 1.0 : deep / (deep - shallow);
            const double mean = shallow >= 0.0 ? (da + db) / 2.0 : deep / 2.0;
            part.area += dx * wet * mean;
            part.perimeter += lengths[i] * wet;
            part.topWidth += dx * wet;
            // a segment the water covers only in part wets more of its length as it rises
            if (shallow < 0.0) {
                part.perimeterRate += lengths[i] / (deep - shallow);
                topWidthRate += dx / (deep - shallow);
            }
        }
        closePart(division.n);
        first = division.end;
    }
    return {total.area,          total.perimeter, total.topWidth, conveyance,
            total.perimeterRate, conveyanceRate,  topWidthRate};
}

double equivalentManningN(double area, double radius, double conveyance) {
    return conveyance > 0.0 ? area * twoThirds(radius) / conveyance : 0.0;
}

} // namespace varenzo
