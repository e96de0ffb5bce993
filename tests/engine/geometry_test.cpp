#include "engine/section_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

constexpr double Pi = std::numbers::pi;

// The values of a section at one depth, by hand.
struct HandCase {
    const char* what;
    SectionShape shape;
    double depth;                // m
    double area;                 // m²
    double perimeter;            // m
    std::optional<double> width; // m; nothing where the surface has no width
};

void expectHandValues(const HandCase& c, double tolerance) {
    SCOPED_TRACE(testing::Message() << c.what << " at " << c.depth << " m");
    const DepthValues at = sectionAtDepth(c.shape, c.depth);
    EXPECT_NEAR(at.area, c.area, tolerance);
    EXPECT_NEAR(at.radius, c.area / c.perimeter, tolerance);
    const auto width = topWidth(c.shape, c.depth);
    ASSERT_EQ(width.has_value(), c.width.has_value());
    if (c.width) {
        EXPECT_NEAR(*width, *c.width, tolerance);
    }
}

SectionShape channel(SectionFamily family, double b, double hmax, double alfa) {
    return {family, ChannelShape{b, hmax, alfa}};
}

TEST(SectionGeometry, ChannelsAndPipesAgainstHandValues) {
    // tan 10° = 0.1763270, 1/cos 10° = 1.0154266; tan 30° = 0.5773503, 1/cos 30° = 1.1547005
    const SectionShape flat = channel(SectionFamily::Rectangular, 100, 50, 0);
    const SectionShape sloped = channel(SectionFamily::Rectangular, 100, 50, 10);
    const SectionShape trapezoid45 = channel(SectionFamily::Trapezoidal, 100, 50, 45);
    const SectionShape trapezoid30 = channel(SectionFamily::Trapezoidal, 100, 50, 30);
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1); // 300 mm
    const HandCase cases[] = {
        {"flat rectangle", flat, 0.25, 0.25, 1.5, 1.0},
        {"flat rectangle, dry", flat, 0.0, 0.0, 1.0, 1.0},
        // the bottom falls 100 · tan 10° = 17.6 cm below the depth's datum, its high edge:
        // A = b h + b² tan/2; P = both walls (h and h + b tan) and the bottom b / cos
        {"sloped rectangle", sloped, 0.2, 0.2 + 0.0881635, 0.4 + 0.1763270 + 1.0154266, 1.0},
        {"sloped rectangle, at its datum", sloped, 0.0, 0.0881635, 0.1763270 + 1.0154266, 1.0},
        {"sloped rectangle, full", sloped, 0.5, 0.5 + 0.0881635, 1.0 + 0.1763270 + 1.0154266, 1.0},
        // (b + h tan) h; b + 2 h / cos; b + 2 h tan
        {"trapezoid 45°", trapezoid45, 0.2, 0.24, 1.0 + 0.4 * std::numbers::sqrt2, 1.4},
        {"trapezoid 30°", trapezoid30, 0.25, 0.25 + 0.0625 * 0.5773503, 1.0 + 0.5 * 1.1547005,
         1.0 + 0.5 * 0.5773503},
        {"trapezoid, dry", trapezoid30, 0.0, 0.0, 1.0, 1.0},
        // circular segments of the 300 mm pipe: a quarter (φ = 2π/3), half and full
        {"pipe, quarter", pipe, 0.075, 0.0225 * (2 * Pi / 3 - std::sqrt(3.0) / 2) / 2,
         0.15 * 2 * Pi / 3, 2 * std::sqrt(0.075 * 0.225)},
        {"pipe, half", pipe, 0.15, 0.0353429, 0.4712389, 0.30},
        {"pipe, full", pipe, 0.30, 0.0706858, 0.9424778, std::nullopt},
    };
    for (const HandCase& c : cases) {
        expectHandValues(c, 1e-7);
    }
    // above a pipe there is no water
    const DepthValues above = sectionAtDepth(pipe, 0.31);
    EXPECT_EQ(above.area, 0.0);
    EXPECT_FALSE(topWidth(pipe, 0.31));
}

// The half width of the standard egg of radius r at the height y above its invert, straight
// from its drawing: the invert arc (radius r/2, centre r/2 up), the side arcs (radius 3r,
// centres at height 2r, 2r to the other side) and the crown arc (radius r, centre 2r up).
double eggHalfWidth(double r, double y) {
    if (y <= 0.2 * r) {
        const double u = y - r / 2;
        return std::sqrt(std::max(r * r / 4 - u * u, 0.0));
    }
    if (y <= 2 * r) {
        const double u = y - 2 * r;
        return std::sqrt(9 * r * r - u * u) - 2 * r;
    }
    const double u = y - 2 * r;
    return std::sqrt(std::max(r * r - u * u, 0.0));
}

// Area under the egg's width up to h, by the midpoint rule, and the wetted perimeter as the
// length of the boundary's polyline: no formula of the program's own.
struct Integrated {
    double area, perimeter;
};
Integrated integrateEgg(double r, double h) {
    constexpr int Steps = 200000;
    const double dy = h / Steps;
    Integrated sum{0.0, 0.0};
    double previousX = eggHalfWidth(r, 0.0);
    for (int i = 0; i < Steps; ++i) {
        sum.area += 2 * eggHalfWidth(r, (i + 0.5) * dy) * dy;
        const double x = eggHalfWidth(r, (i + 1) * dy);
        sum.perimeter += 2 * std::hypot(x - previousX, dy);
        previousX = x;
    }
    return sum;
}

TEST(SectionGeometry, OvoidIsTheStandardEggAtEveryFill) {
    // the 30x45, 60x90 and 110x165 of the catalogue
    for (int code : {1, 4, 9}) {
        const SectionShape ovoid = knownShape(SectionFamily::Ovoid, code);
        const double r = std::get<OvoidShape>(ovoid.dimensions).radius / 100.0;
        // fills of the height 3r, with the joints of the arcs at 0.2/3 and 2/3
        for (double fill : {0.02, 0.05, 0.2 / 3, 0.1, 0.2, 0.3, 0.5, 2.0 / 3, 0.8, 0.95, 1.0}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " fill " << fill);
            const double h = fill * 3 * r;
            const Integrated expected = integrateEgg(r, h);
            const DepthValues at = sectionAtDepth(ovoid, h);
            EXPECT_NEAR(at.area, expected.area, 1e-7 * expected.area);
            EXPECT_NEAR(at.area / at.radius, expected.perimeter, 1e-7 * expected.perimeter);
            if (fill < 1.0) {
                EXPECT_NEAR(topWidth(ovoid, h).value(), 2 * eggHalfWidth(r, h), 1e-9 * r);
            }
        }
        // no surface at the invert nor at the crown
        EXPECT_FALSE(topWidth(ovoid, 0.0));
        EXPECT_FALSE(topWidth(ovoid, 3 * r));
        // the textbook figures of the full egg: A = 4.5941 r², P = 7.9299 r
        const FullSectionValues full = fullSection(ovoid);
        EXPECT_DOUBLE_EQ(full.maxDepth, 3 * r);
        EXPECT_NEAR(full.area / (r * r), 4.5941, 1e-4);
        EXPECT_NEAR(full.perimeter / r, 7.9299, 1e-4);
        EXPECT_EQ(sectionAtDepth(ovoid, 3 * r).area, full.area);
    }
}

// A semicircular channel of radius 100 cm stored as special rows every 5 cm, each value
// rounded to the whole cm or cm² as the archive holds them.
SpecialRows semicircleRows() {
    constexpr double R = 100.0;
    SpecialRows rows{};
    for (int j = 0; j < SpecialRowCount; ++j) {
        const double h = 5.0 * (j + 1);
        const double angle = std::acos(1 - h / R); // half the wetted angle
        const double area = R * R * angle - (R - h) * std::sqrt(h * (2 * R - h));
        rows[static_cast<std::size_t>(j)] = {static_cast<std::uint32_t>(h),
                                             static_cast<std::uint32_t>(std::lround(2 * R * angle)),
                                             static_cast<std::uint32_t>(std::lround(area))};
    }
    return rows;
}

TEST(SectionGeometry, ASemicircleAsSpecialRowsFollowsTheSemicircleWithinTheInterpolationError) {
    constexpr double R = 100.0; // cm
    const SpecialRows rows = semicircleRows();
    const SectionShape special{SectionFamily::Special, rows};
    // in cm and cm²: the exact semicircle, and the second derivatives whose size bounds the
    // error of a straight line between rows Δ apart by Δ²/8 · |f''| (|f''| falls with the depth)
    const auto exactArea = [&](double h) {
        return R * R * std::acos(1 - h / R) - (R - h) * std::sqrt(h * (2 * R - h));
    };
    const auto exactPerimeter = [&](double h) { return 2 * R * std::acos(1 - h / R); };
    const auto exactWidth = [&](double h) { return 2 * std::sqrt(h * (2 * R - h)); };
    const auto areaCurvature = [&](double h) { return 2 * (R - h) / std::sqrt(h * (2 * R - h)); };
    const auto perimeterCurvature = [&](double h) {
        return 2 * R * (R - h) / std::pow(h * (2 * R - h), 1.5);
    };
    constexpr double Step = 5.0;
    constexpr double Rounding = 0.5; // of the stored values
    for (double hc = 5.0; hc < 100.0; hc += 0.25) {
        SCOPED_TRACE(testing::Message() << hc << " cm");
        const double low = Step * std::floor(hc / Step);
        const DepthValues at = sectionAtDepth(special, hc / 100);
        const double area = 10000 * at.area;
        const double perimeter = 100 * at.area / at.radius;
        EXPECT_NEAR(area, exactArea(hc), Step * Step / 8 * areaCurvature(low) + Rounding);
        EXPECT_NEAR(perimeter, exactPerimeter(hc),
                    Step * Step / 8 * perimeterCurvature(low) + Rounding);
        // the surface is the slope of the line between the rows: the width somewhere between
        const double width = 100 * topWidth(special, hc / 100).value();
        EXPECT_GE(width, exactWidth(low) - 2 * Rounding / Step);
        EXPECT_LE(width, exactWidth(low + Step) + 2 * Rounding / Step);
    }
    // below the first row, the straight line from the bottom to it
    const SpecialPoint& first = rows[0];
    const DepthValues low = sectionAtDepth(special, 0.02);
    EXPECT_NEAR(low.area, first.area * 0.4 / 10000, 1e-12);
    EXPECT_NEAR(low.area / low.radius, first.perimeter * 0.4 / 100, 1e-12);
    // the full section is the last row as it stands
    const FullSectionValues full = fullSection(special);
    EXPECT_DOUBLE_EQ(full.maxDepth, 1.0);
    EXPECT_DOUBLE_EQ(full.area, rows[19].area / 10000.0);
    EXPECT_DOUBLE_EQ(full.perimeter, rows[19].perimeter / 100.0);
    EXPECT_DOUBLE_EQ(sectionAtDepth(special, 1.0).area, full.area);
}

TEST(SectionGeometry, SpecialRowsAreJoinedByStraightLines) {
    // rows 10/20/30 cm with 50/80/100 cm and 300/800/1500 cm²
    const SectionShape special = knownShape(SectionFamily::Special, 1);
    const HandCase cases[] = {
        {"from the bottom", special, 0.05, 0.0150, 0.25, 0.30},
        {"on the first row", special, 0.10, 0.0300, 0.50, 0.50},
        {"between rows", special, 0.15, 0.0550, 0.65, 0.50},
        {"on a row", special, 0.20, 0.0800, 0.80, 0.70},
        {"between the last rows", special, 0.25, 0.1150, 0.90, 0.70},
        {"full", special, 0.30, 0.1500, 1.00, 0.70},
    };
    for (const HandCase& c : cases) {
        expectHandValues(c, 1e-12);
    }
    // above the last row the section holds no water
    EXPECT_EQ(sectionAtDepth(special, 0.31).area, 0.0);
    EXPECT_FALSE(topWidth(special, 0.31));
    // beyond 16 bits: a section of 12 m² reads as stored
    SpecialRows large{};
    large[0] = {150, 900, 70000};
    large[1] = {300, 1400, 120000};
    const SectionShape big{SectionFamily::Special, large};
    EXPECT_DOUBLE_EQ(fullSection(big).area, 12.0);
    EXPECT_DOUBLE_EQ(sectionAtDepth(big, 1.5).area, 7.0);
}

TEST(SectionGeometry, FullSectionIsTheSectionAtItsMaximumDepth) {
    for (int f = 0; f < SectionFamilyCount; ++f) {
        const auto family = static_cast<SectionFamily>(f);
        if (family == SectionFamily::Surveyed) {
            continue; // the surveyed sections have tests of their own
        }
        for (int code : {1, 2}) {
            const auto shape = sectionShape(stateWithKnownSections().SectionTables, family, code);
            if (!shape || !(fullSection(*shape).maxDepth > 0.0)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "family " << f << " code " << code);
            const FullSectionValues full = fullSection(*shape);
            const DepthValues at = sectionAtDepth(*shape, full.maxDepth);
            EXPECT_NEAR(at.area, full.area, 1e-12 * full.area);
            EXPECT_NEAR(at.radius, full.radius, 1e-12 * full.radius);
        }
    }
}

TEST(SectionGeometry, SideAnglesMakeASectionFrom0UpToBelow90Degrees) {
    for (double alfa : {0.0, 10.0, 45.0, 89.0, 89.9}) {
        EXPECT_TRUE(usableSideAngle(alfa)) << alfa;
    }
    for (double alfa : {-10.0, -0.001, 90.0, 95.0, 1e300, std::nan("")}) {
        EXPECT_FALSE(usableSideAngle(alfa)) << alfa;
    }
}

TEST(SectionGeometry, DepthZeroAndCodesOutsideTheTablesGiveNothing) {
    const AppState state = stateWithKnownSections();
    for (int f = 0; f < SectionFamilyCount; ++f) {
        const auto family = static_cast<SectionFamily>(f);
        const DepthValues zero = sectionAtDepth(knownShape(family, 1), 0.0);
        EXPECT_EQ(zero.area, 0.0) << f;
        EXPECT_EQ(zero.radius, 0.0) << f;
        for (int code : {0, -1, 1001, 100000}) {
            EXPECT_FALSE(sectionShape(state.SectionTables, family, code).has_value()) << code;
        }
    }
    // channels still give their maximum depth in metres at depth 0
    EXPECT_DOUBLE_EQ(*sectionAtDepth(knownShape(SectionFamily::Rectangular, 1), 0.0).maxDepth, 0.5);
    // a pipe table never read from its file has no entries at all
    EXPECT_FALSE(sectionShape(SectionCatalogue{}, SectionFamily::Pipe, 1).has_value());
    // a special section whose first row holds no depth has no full section
    EXPECT_EQ(fullSection(SectionShape{SectionFamily::Special, SpecialRows{}}).maxDepth, 0.0);
}

} // namespace
