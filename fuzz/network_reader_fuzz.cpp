// The network reader on any CSV of reaches, with the delivered catalogue: it makes a network or
// a refusal with a text; a network is a tree (every reach once in the order, each after the
// reaches into its upstream manhole, one outfall no reach leaves) and small ones are designed
// without a NaN reaching a result.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "catalogue/archive_files.h"
#include "fuzz_support.h"
#include "network/network_design.h"
#include "network/network_reader.h"

using namespace varenzo;

namespace {

const SectionCatalogue& catalogue() {
    static const AppState state = [] {
        AppState s;
        s.ProgramDirectory = std::string(VARENZO_DATA_DIR) + "/";
        fuzz::KeptMessages messages;
        loadArchives(s, messages);
        fuzz::check(messages.messages.empty(), "the delivered archives load");
        return s;
    }();
    return state.SectionTables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    const auto read = readNetwork(catalogue(), in);
    if (const auto* refusal = std::get_if<NetworkRefusal>(&read)) {
        fuzz::check(!refusalText(*refusal).empty(), "a refusal says why");
        return 0;
    }
    const Network& n = std::get<Network>(read);
    fuzz::check(!n.reaches.empty(), "a network has reaches");
    fuzz::check(n.order.size() == n.reaches.size(), "every reach once in the order");
    std::vector<bool> placed(n.reaches.size(), false);
    std::vector<int> leaving(n.manholes.size(), 0);
    for (const std::size_t r : n.order) {
        fuzz::check(r < n.reaches.size() && !placed[r], "a reach placed once");
        for (std::size_t u = 0; u < n.reaches.size(); ++u) {
            if (n.toManhole[u] == n.fromManhole[r]) {
                fuzz::check(placed[u], "the reaches upstream come first");
            }
        }
        placed[r] = true;
        ++leaving[n.fromManhole[r]];
        fuzz::check(n.reaches[r].length > 0.0 && std::isfinite(n.reaches[r].length),
                    "a length above 0");
    }
    for (std::size_t m = 0; m < n.manholes.size(); ++m) {
        fuzz::check(leaving[m] == (m == n.outfall ? 0 : 1),
                    "one reach leaves each manhole but one");
    }
    if (n.reaches.size() <= 8) {
        const auto designed = designNetwork(catalogue(), n, DesignSettings{});
        if (const auto* d = std::get_if<DesignedNetwork>(&designed)) {
            for (const DesignedReach& x : d->reaches) {
                fuzz::check(std::isfinite(x.designFlow) && std::isfinite(x.tc), "finite flows");
            }
        }
    }
    return 0;
}
