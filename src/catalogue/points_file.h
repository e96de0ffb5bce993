#pragma once
// A surveyed section given to varenzo-calc as a CSV of points: the header
// station_m,elevation_m,n, then one point a line; ";" may stand for "," and then the decimals
// may be written with a comma.
#include <string>
#include <string_view>
#include <variant>

#include "engine/surveyed_geometry.h"

namespace varenzo {

// The section the CSV `content` (of the file named `name`) gives, or the message that refuses it.
std::variant<SurveyedShape, std::string> parsePointsCsv(std::string_view name,
                                                        std::string_view content);

// The same from the file at `path`.
std::variant<SurveyedShape, std::string> readPointsFile(const std::string& path);

} // namespace varenzo
