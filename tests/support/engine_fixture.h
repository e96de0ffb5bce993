#pragma once
// A state whose tables hold a few known sections, for the engine's tests.
#include "app/app_state.h"

namespace varenzo {

inline AppState stateWithKnownSections() {
    AppState state;
    auto& t = state.SectionTables;
    t.rectangular[0] = {100, 50, 0};  // code 1: b 100 cm, h max 50 cm, alfa 0
    t.rectangular[1] = {100, 50, 10}; // code 2: bottom rising at 10 degrees
    t.trapezoidal[0] = {100, 50, 30}; // code 1: walls leaning 30 degrees
    t.pipes.resize(624);
    t.pipes[0] = {"PVC 315", 315, 300, 1}; // code 1: inner diameter 300 mm
    t.series.push_back({"PVC SN4", 0, 0, 0, 0});
    t.special[0].name = "canale prova";
    t.special[0].rows[0] = {10, 50, 300}; // depth cm, perimeter cm, area cm²
    t.special[0].rows[1] = {20, 80, 800};
    t.special[0].rows[2] = {30, 100, 1500};
    return state;
}

// The shape of entry `code` of `family` among the known sections; the entry must exist.
inline SectionShape knownShape(SectionFamily family, int code) {
    return sectionShape(stateWithKnownSections().SectionTables, family, code).value();
}

inline void select(AppState& state, SectionFamily family, int code) {
    state.SelectedSection = {family, code};
}

} // namespace varenzo
