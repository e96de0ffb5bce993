#pragma once
#include "engine/engine_types.h"

// Mean velocity (m/s) by a resistance formula from the hydraulic radius R (m) and the slope J;
// `coefficient` is Manning's n (s/m^1/3) or Bazin's gamma (m^1/2), unused by "Pvc".
// A radius or a slope of 0 or below gives 0, never a NaN or an infinity.
double flowVelocity(ResistanceFormula formula, double radius, double slope, double coefficient);

// The formula of a FORMULACALC item index (0 manning, 1 chezy, 2 Pvc).
ResistanceFormula formulaOfSelection(int selection);
