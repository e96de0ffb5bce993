#pragma once
// The program's shared state: one instance, made by main() (or by a test), composed of one part
// per subsystem. Functions take the part they need; AppState converts to each.
#include "catalogue/section_tables.h"
#include "engine/engine_types.h"
#include "plot/plot_state.h"
#include "reference/coefficient_choice.h"

namespace varenzo {

struct AppState : CatalogueState, CalculationState, ReferenceState {
    PlotState plot;
};

} // namespace varenzo
