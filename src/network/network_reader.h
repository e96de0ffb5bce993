#pragma once
// Reading a network: the CSV of reaches (the batch's reading rules), the optional CSV of
// manholes (name, x_m, y_m, ground_m) and the design settings (an INI file's [design] keys,
// each also a command-line option).
#include <istream>
#include <optional>
#include <string_view>
#include <variant>

#include "catalogue/section_tables.h"
#include "network/network.h"

namespace varenzo {

// The network of the reaches in `reaches` (and the manholes in `manholes`, when given), its
// topology checked, or the refusal naming the rows.
std::variant<Network, NetworkRefusal> readNetwork(const SectionCatalogue& tables,
                                                  std::istream& reaches,
                                                  std::istream* manholes = nullptr);

// Sets the setting `key` (as the INI file names it, or with "-" for "_") to `value`; the
// refusal when the key is unknown or the value not one it takes.
std::optional<NetworkRefusal> setDesignValue(DesignSettings& settings, std::string_view key,
                                             std::string_view value);

// Reads the [design] section of an INI file into `settings` ("key = value", ";" or "#"
// comments); the refusal naming the line of the first key or value it does not take.
std::optional<NetworkRefusal> readDesignSettings(std::istream& in, DesignSettings& settings);

} // namespace varenzo
