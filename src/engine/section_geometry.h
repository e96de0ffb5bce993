#pragma once
#include <optional>

#include "catalogue/section_tables.h"
#include "engine/engine_types.h"

struct AppState;

struct DepthValues {
    double area = 0.0;   // wetted area, m²
    double radius = 0.0; // hydraulic radius, m
    // Maximum depth, m; the special family gives none and the caller keeps what it has.
    std::optional<double> maxDepth;
};

struct FullSectionValues {
    double maxDepth = 0.0;  // m
    double perimeter = 0.0; // m
    double area = 0.0;      // m²
    double radius = 0.0;    // m
};

// Wetted area and hydraulic radius of section `code` of the selected family at depth h (m).
DepthValues sectionAtDepth(const SectionCatalogue& tables, SectionFamily family, int code,
                           double depth);
DepthValues sectionAtDepth(const AppState& state, int code, double depth);

// The full section's values; also records area and perimeter as LastFullSection.
FullSectionValues fullSection(const SectionCatalogue& tables, SectionFamily family, int code);
FullSectionValues fullSection(AppState& state, int code);

// The ovoid's normalised curves: wetted area / H² and wetted perimeter / H at x = h / H.
double ovoidAreaRatio(double x);
double ovoidPerimeterRatio(double x);
