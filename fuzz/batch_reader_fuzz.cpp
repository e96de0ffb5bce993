// varenzo-calc batch on any CSV, with the delivered catalogue: it ends with 0 or 1; 0 comes
// with no message at all, 1 with a message on standard error or in a row's message column;
// and every record it writes has as many fields as its header, as a CSV reader counts them.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "catalogue/archive_files.h"
#include "cli/batch.h"
#include "fuzz_support.h"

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

// The records of `csv` as a plain reader of quoted CSV splits them: fields at `separator`,
// records at LF, a quoted field holding either and doubled quotes.
std::vector<std::vector<std::string>> records(const std::string& csv, char separator) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> record(1);
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                record.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                record.back() += c;
            }
        } else if (c == '"') {
            fuzz::check(record.back().empty(), "a quote opens a field");
            quoted = true;
        } else if (c == separator) {
            record.emplace_back();
        } else if (c == '\n') {
            out.push_back(std::move(record));
            record.assign(1, std::string());
        } else {
            fuzz::check(c != '\r', "no bare CR outside quotes");
            record.back() += c;
        }
    }
    fuzz::check(!quoted && record.size() == 1 && record[0].empty(), "the output ends a record");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runBatch(catalogue(), WaterTemperature, in, out, err);
    fuzz::check(status == 0 || status == 1, "an exit status of 0 or 1");
    fuzz::check(status == 1 || err.str().empty(), "no message on a 0");
    if (out.str().empty()) {
        fuzz::check(status == 1 && !err.str().empty(), "no output only after a message");
        return 0;
    }
    // The separator is the header line's: ";" when the first line has one.
    const std::string firstLine = input.substr(0, input.find_first_of("\r\n"));
    const char separator = firstLine.find(';') != std::string::npos ? ';' : ',';
    const auto rows = records(out.str(), separator);
    fuzz::check(!rows.empty() && std::ranges::find(rows[0], "message") != rows[0].end(),
                "the header has a message column");
    // the program's own message column: the last of that name (an input column may share it)
    const auto message = static_cast<std::size_t>(
        rows[0].rend() - std::ranges::find(rows[0].rbegin(), rows[0].rend(), "message") - 1);
    bool refused = false;
    for (const auto& row : rows) {
        fuzz::check(row.size() == rows[0].size(), "every record has the header's fields");
        refused = refused || (&row != &rows[0] && !row[message].empty());
    }
    fuzz::check(status == 0 ? !refused : refused || !err.str().empty(),
                "a 1 says why, a 0 has no row message");
    return 0;
}
