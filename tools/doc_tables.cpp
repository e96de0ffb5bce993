// Prints the program's own tables, one line an item, its fields split by tabs, in the language
// the programs choose (VARENZO_LANG): tools/make_docs.py writes the documents' marked lists
// from them, and a test checks that every document names what they hold.
//
//   formula  NAME  REPORT-NAME  COEFFICIENT-LABEL  LOW  HIGH   the range taken; none: empty
//   family   NAME  FORM  CODES                                 FORM empty: none given on the spot
//   command  NAME                                              as varenzo-calc's usage names them
//   option   NAME                                              --NAME, as the usage names them
//   range    NAME  LOW  HIGH  [DEFAULT]                        slope (J), flow (m3/s),
//                                                              temperature (°C), fill (h/D),
//                                                              velocity (m/s)
//   usage    LINE                                              varenzo-calc's usage, line by line
#include <algorithm>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/language.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/pipe_sizing.h"
#include "catalogue/section_families.h"
#include "cli/calc_cli.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "engine/water.h"

using namespace varenzo;

namespace {

std::string number(double value) {
    return shortestDecimal(value);
}

void row(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        line.append(line.empty() ? "" : "\t").append(field);
    }
    std::cout << line << '\n';
}

// The usage varenzo-calc prints for --help.
std::string calcUsage() {
    AppState state;
    std::ostringstream out, err;
    runCalc(state, {"--help"}, out, err);
    return out.str();
}

} // namespace

int main() {
    chooseLanguage();
    for (const FormulaEntry& f : formulaTable()) {
        row({"formula", std::string(text(f.item)), std::string(text(f.reportName)),
             std::string(text(f.coefficientLabel)),
             f.takesCoefficient ? number(f.accepted.low) : "",
             f.takesCoefficient ? number(f.accepted.high) : ""});
    }
    for (int i = 0; i < SectionFamilyCount; ++i) {
        const SectionFamilyEntry& family = familyEntry(static_cast<SectionFamily>(i));
        row({"family", std::string(family.name), std::string(family.givenForm),
             std::to_string(family.lastCode)});
    }

    // The commands and options are those the usage names: the synopsis lines start with the
    // program's name, then the command or the commands that share the line ("flow|depth|slope").
    const std::string usage = calcUsage();
    std::istringstream lines(usage);
    std::vector<std::string> commands;
    const std::regex synopsis("^(usage: |       )varenzo-calc ([^ ]+)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, synopsis)) {
            continue;
        }
        std::istringstream names(match[2].str());
        for (std::string name; std::getline(names, name, '|');) {
            if (!name.starts_with("-") &&
                std::find(commands.begin(), commands.end(), name) == commands.end()) {
                commands.push_back(name);
            }
        }
    }
    for (const std::string& command : commands) {
        row({"command", command});
    }
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z0-9-]*");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    for (const std::string& name : options) {
        row({"option", name});
    }

    row({"range", "slope", number(SlopeLow), number(SlopeHigh)});
    row({"range", "flow", "0", number(FlowMaximum)});
    row({"range", "temperature", number(WaterTemperatureLow), number(WaterTemperatureHigh),
         number(WaterTemperature)});
    const SizingLimits sizing;
    row({"range", "fill", "0", number(sizing.maxFill), number(sizing.maxFill)});
    row({"range", "velocity", number(sizing.minVelocity), number(sizing.maxVelocity)});

    std::istringstream again(usage);
    for (std::string line; std::getline(again, line);) {
        row({"usage", line});
    }
    return 0;
}
