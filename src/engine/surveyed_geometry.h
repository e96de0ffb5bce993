#pragma once
// A cross-section surveyed as points from the left bank to the right bank, each with the
// Manning's n of the segment that starts at it.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varenzo {

struct SurveyPoint {
    double station = 0.0;   // x, m from the left
    double elevation = 0.0; // z, m
    double n = 0.0;         // Manning's n of the segment to the next point, s/m^1/3
    bool operator==(const SurveyPoint&) const = default;
};

inline constexpr int SurveyPointsMin = 3;
inline constexpr int SurveyPointsMax = 200;

// The points with what every depth needs of them, worked out once: a depth search measures
// the water many times over.
class SurveyedShape {
  public:
    SurveyedShape() = default;
    explicit SurveyedShape(std::vector<SurveyPoint> points);

    const std::vector<SurveyPoint>& points() const { return points_; }
    // The length of the segment from point i to point i + 1, m.
    const std::vector<double>& segmentLengths() const { return lengths_; }
    double lowestElevation() const { return lowest_; } // m; 0 without points
    // The lower bank less the lowest point, m.
    double maxDepth() const { return maxDepth_; }
    // The parts between the stations where n changes, left to right: each ends before segment
    // `end` and has the n of its segments.
    struct Division {
        std::size_t end = 0;
        double n = 0.0;
    };
    const std::vector<Division>& divisions() const { return divisions_; }

    bool operator==(const SurveyedShape& other) const { return points_ == other.points_; }

  private:
    std::vector<SurveyPoint> points_;
    std::vector<double> lengths_;
    std::vector<Division> divisions_;
    double lowest_ = 0.0;
    double maxDepth_ = 0.0;
};

// Why `points` make no section: 3 to 200 points, finite values, stations that do not go back,
// and every n but the last point's a usable Manning's n.
struct SurveyFault {
    std::size_t point = 0; // the first point at fault, from 0 (0 for a wrong count)
    int value = 0;         // which of its values: 0 station, 1 elevation, 2 n
    std::string message;   // naming the point from 1
};
std::optional<SurveyFault> surveyFault(std::span<const SurveyPoint> points);
// The fault's message, or empty when the points make a section.
std::string surveyRefusal(std::span<const SurveyPoint> points);

// The water in a surveyed section at a level above its lowest point: every segment is clipped
// at the level, so that separate wet parts (the two sides of an island) all count, each as a
// part of its own in the conveyance.
struct SurveyedWater {
    double area = 0.0;      // m²
    double perimeter = 0.0; // wetted, m
    double topWidth = 0.0;  // m
    // Σ A·R^(2/3)/n over the parts: the wet regions, divided further at the stations where n
    // changes (the dividing lines add no perimeter). The conveyance K (m³/s) with Q = K·√J.
    double conveyance = 0.0;
    double perimeterRate = 0.0;  // dP/dh
    double conveyanceRate = 0.0; // dK/dh, m²/s
    double topWidthRate = 0.0;   // dT/dh
};
SurveyedWater surveyedWater(const SurveyedShape& shape, double depth);

// The single Manning's n that carries the conveyance K of area A (m²) at radius R (m).
double equivalentManningN(double area, double radius, double conveyance);

} // namespace varenzo
