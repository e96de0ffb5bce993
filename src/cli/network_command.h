#pragma once
// varenzo-calc network: a sewer network designed and checked from its CSV of reaches.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "cli/calc_cli.h"

namespace varenzo {

struct NetworkCommandResult {
    int status = 0;                        // 0 done, 1 refused with a message on `err`
    std::optional<std::string> usageError; // a wrong command line: the caller prints the usage
};

// `args` begins with "network", then REACHES.csv and the options.
NetworkCommandResult runNetworkCommand(AppState& state, const std::vector<std::string>& args,
                                       std::ostream& out, std::ostream& err,
                                       const ProfilePictureWriter& pictures);

} // namespace varenzo
