#pragma once
// A line of reaches for a water-surface profile (varenzo-calc profile, the profile window): a CSV
// read by the batch's rules, one reach a row from upstream to downstream, with the columns name,
// section, length_m, invert_up_m, invert_down_m, formula, coef and flow, and optional ground_up_m,
// ground_down_m and loss_k.
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/section_tables.h"
#include "engine/water_profile.h"

namespace varenzo {

// The reaches of the CSV in `in`, or the message (naming its line) that refuses it.
std::variant<std::vector<ProfileReach>, std::string> readProfileLine(const SectionCatalogue& tables,
                                                                     std::istream& in);

} // namespace varenzo
