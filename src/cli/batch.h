#pragma once
// varenzo-calc batch: a CSV of problems in, the same CSV with their results out.
#include <iosfwd>

#include "catalogue/section_tables.h"

namespace varenzo {

// Reads a CSV whose header names the columns section, formula, coef, flow, slope and depth (in
// any order, others carried through; "," or ";" as the header uses it, a ";" file may write
// decimal commas), solves each row with water at `waterTemperature` (°C) and writes it to `out`
// with the results added. Row by row: memory does not grow with the file. Returns 0 when every row
// was solved, 1 when a row was refused (its message is in its `message` column) or the file is
// malformed (the message, naming the line, goes to `err`). Stops with 1 as soon as `out` fails,
// leaving it failed for the caller to tell.
int runBatch(const SectionCatalogue& tables, double waterTemperature, std::istream& in,
             std::ostream& out, std::ostream& err);

} // namespace varenzo
