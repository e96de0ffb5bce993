#include "engine/section_geometry.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

struct AtDepthCase {
    SectionFamily family;
    int code;
    double depth;  // m
    double area;   // m²
    double radius; // m, negative when not checked
};

TEST(SectionGeometry, AreaAndRadiusAtDepthForEveryFamily) {
    const AtDepthCase cases[] = {
        // ovoid 30x45: the curves scaled by the full area 0.1033 m² and perimeter 1.17 m
        {SectionFamily::Ovoid, 1, 0.45, 0.1033, 0.1033 / 1.17},
        {SectionFamily::Ovoid, 1, 0.225, 0.1033 * 0.233435 / 0.52, -1},
        // rectangular, alfa 0 and a bottom rising at 10 degrees
        {SectionFamily::Rectangular, 1, 0.25, 0.25, 0.25 / 1.5},
        {SectionFamily::Rectangular, 2, 0.5, 0.588314, -1},
        {SectionFamily::Trapezoidal, 1, 0.25, 0.286157, 0.181383},
        // circular segment of a 300 mm pipe: quarter, half and full
        {SectionFamily::Pipe, 1, 0.075, 0.0138192, 0.0439877},
        {SectionFamily::Pipe, 1, 0.15, 0.0353429, 0.075},
        {SectionFamily::Pipe, 1, 0.30, 0.0706858, 0.075},
        {SectionFamily::Pipe, 1, 0.31, 0.0, 0.0},
        // special section: rows taken as they stand, the full depth takes the last row
        {SectionFamily::Special, 1, 0.05, 0.0, 0.0},
        {SectionFamily::Special, 1, 0.10, 0.03, 0.03 / 0.5},
        {SectionFamily::Special, 1, 0.15, 0.03, 0.03 / 0.5},
        {SectionFamily::Special, 1, 0.20, 0.08, 0.1},
        {SectionFamily::Special, 1, 0.25, 0.08, 0.1},
        {SectionFamily::Special, 1, 0.30, 0.15, 0.15},
        {SectionFamily::Special, 1, 0.31, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(c.family) << " code "
                                        << c.code << " depth " << c.depth);
        const DepthValues at = sectionAtDepth(knownShape(c.family, c.code), c.depth);
        EXPECT_NEAR(at.area, c.area, 1e-6);
        if (c.radius >= 0) {
            EXPECT_NEAR(at.radius, c.radius, 1e-6);
        }
    }
}

TEST(SectionGeometry, OvoidCurvesInterpolateAndStartFromTheOrigin) {
    EXPECT_NEAR(ovoidAreaRatio(0.5), 0.233435, 1e-6);
    EXPECT_NEAR(ovoidAreaRatio(0.05), 0.0136818, 1e-7);
    EXPECT_NEAR(ovoidAreaRatio(0.04), 0.0110638, 1e-7);
    EXPECT_NEAR(ovoidPerimeterRatio(0.05), 0.250909, 1e-6);
    EXPECT_DOUBLE_EQ(ovoidAreaRatio(1.0), 0.52);
    EXPECT_DOUBLE_EQ(ovoidPerimeterRatio(1.0), 2.66);
    EXPECT_EQ(ovoidAreaRatio(1.01), 0.0);
    EXPECT_EQ(ovoidPerimeterRatio(-0.1), 0.0);
}

TEST(SectionGeometry, FullSectionForEveryFamily) {
    struct Case {
        SectionFamily family;
        int code;
        double maxDepth, perimeter, area, radius;
    } cases[] = {
        {SectionFamily::Ovoid, 1, 0.45, 1.17, 0.1033, 0.1033 / 1.17},
        {SectionFamily::Ovoid, 4, 0.90, 2.35, 0.4180, 0.4180 / 2.35},
        {SectionFamily::Rectangular, 1, 0.5, 2.0, 0.5, 0.25},
        // a rising bottom: the full section is the section at h max, never above it
        {SectionFamily::Rectangular, 2, 0.5, 2.015479, 0.588314, 0.588314 / 2.015479},
        {SectionFamily::Trapezoidal, 1, 0.5, 2.155286, 0.644630, 0.644630 / 2.155286},
        {SectionFamily::Pipe, 1, 0.30, 0.942478, 0.0706858, 0.075},
        {SectionFamily::Special, 1, 0.30, 1.0, 0.15, 0.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(c.family));
        const SectionShape shape = knownShape(c.family, c.code);
        const FullSectionValues full = fullSection(shape);
        EXPECT_NEAR(full.maxDepth, c.maxDepth, 1e-6);
        EXPECT_NEAR(full.perimeter, c.perimeter, 1e-6);
        EXPECT_NEAR(full.area, c.area, 1e-6);
        EXPECT_NEAR(full.radius, c.radius, 1e-6);
        // at the full depth the wetted section is the full section
        const DepthValues at = sectionAtDepth(shape, c.maxDepth);
        EXPECT_NEAR(at.area, full.area, 1e-9);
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
