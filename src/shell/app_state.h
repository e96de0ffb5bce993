#pragma once
// The program's shared state: one instance, made by main() (or by a test) and passed by
// reference to whoever needs it.
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/section_tables.h"
#include "engine/engine_types.h"
#include "plot/plot_state.h"

struct AppState {
    SectionCatalogue SectionTables;
    SectionSelection SelectedSection;
    double RoughnessCoefficient = 0.0; // Manning's n or Bazin's gamma
    LastFullSectionValues LastFullSection;
    RatingCurveTable RatingCurve;
    std::string ProgramDirectory;      // with its trailing separator
    std::string UserDirectory;         // saves go here when ProgramDirectory is read-only
    std::uint16_t EditorMode = 0;      // 1 rectangular, 2 trapezoidal, 3 special
    std::uint16_t ViewerMode = 0;      // 1 circular pipes, 2 ovoids
    std::uint8_t CoefficientTable = 0; // 1 Bazin, 2 Manning
    int formulaSelection = 0;          // FORMULACALC's item index: 0 manning, 1 chezy, 2 Pvc
    PlotState plot;

    // The file of that name to read, and where the section editor saves it: see
    // base/data_paths.h.
    std::string dataPath(std::string_view fileName) const;
    std::string savePath(std::string_view fileName) const;
};

// Directory of the running executable, with a trailing separator.
std::string executableDirectory();

// Sets ProgramDirectory and UserDirectory for an executable in `executableDirectory`, under the
// settings of the environment.
void locateDataFolders(AppState& state, const std::string& executableDirectory);
