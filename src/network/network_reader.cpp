#include "network/network_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <queue>
#include <set>
#include <string>

#include "base/csv_reader.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_form.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"

namespace varenzo {

namespace {

enum Column {
    Name,
    From,
    To,
    Section,
    Formula,
    Coef,
    Length,
    GroundUp,
    GroundDown,
    InvertUp,
    InvertDown,
    Area,
    Runoff,
    Inhabitants,
    Inflow,
    LossK,
    ColumnCount
};
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "name",          "from",     "to",          "section",       "formula",
    "coef",          "length_m", "ground_up_m", "ground_down_m", "invert_up_m",
    "invert_down_m", "area_ha",  "runoff",      "inhabitants",   "inflow_m3s",
    "loss_k"};
constexpr std::size_t RequiredColumns = Formula + 1;

enum ManholeColumn { ManholeName, X, Y, Ground, ManholeColumnCount };
constexpr std::array<std::string_view, ManholeColumnCount> ManholeColumnNames = {"name", "x_m",
                                                                                 "y_m", "ground_m"};

// No length, level, area or count of a network comes near this; beyond it the sums of a design
// would leave the doubles' range.
constexpr double MaxCellValue = 1e7;

struct Refused {
    NetworkRefusal refusal;
};

[[noreturn]] void refuse(NetworkRefusalCode code, std::vector<long> lines, std::string subject = {},
                         std::string detail = {}) {
    throw Refused{{code, std::move(lines), std::move(subject), std::move(detail)}};
}

// Reads the CSV in `in`, handing each row that is not blank to `take` with its cells (trimmed,
// empty where the file has not the column) and its line. Returns whether the file wrote ";".
template <std::size_t N, typename Take>
bool readRows(std::istream& in, const std::array<std::string_view, N>& columns,
              std::size_t required, Take take) {
    std::streambuf& input = *in.rdbuf();
    auto opened = readCsvHeader(input);
    if (auto* failure = std::get_if<std::string>(&opened)) {
        refuse(NetworkRefusalCode::File, {}, {}, std::move(*failure));
    }
    const CsvHeader& header = std::get<CsvHeader>(opened);
    const auto names = header.names.fields();
    std::array<std::optional<std::size_t>, N> where{};
    for (std::size_t c = 0; c < N; ++c) {
        where[c] = findCsvColumn(names, columns[c]);
        if (!where[c] && c < required) {
            refuse(NetworkRefusalCode::MissingColumn, {1}, std::string(columns[c]));
        }
    }
    CsvRecord record;
    CsvReader reader(input, header.separator);
    long lineNumber = 1;
    for (CsvReadStatus read; (read = reader.next(record, lineNumber)) != CsvReadStatus::End;) {
        ++lineNumber;
        if (read != CsvReadStatus::Record) {
            refuse(NetworkRefusalCode::File, {}, {}, csvReadFailure(read, lineNumber));
        }
        const auto fields = record.fields();
        if (fields.size() == 1 && fields[0].empty()) {
            continue;
        }
        if (fields.size() != names.size()) {
            refuse(NetworkRefusalCode::File, {}, {},
                   csvLineMessage(lineNumber, text(TextId::BatchFieldCount)));
        }
        std::array<std::string_view, N> row{};
        for (std::size_t c = 0; c < N; ++c) {
            if (where[c]) {
                row[c] = trimmedField(fields[*where[c]]);
            }
        }
        take(row, lineNumber, header.separator == ';');
    }
    return header.separator == ';';
}

// The number in a cell, nothing when it is empty; refused when it is no finite number or breaks
// `atLeast` (or is not above it, `strictly`).
template <std::size_t N>
std::optional<double> cellNumber(const std::array<std::string_view, N>& row, std::size_t c,
                                 const std::array<std::string_view, N>& columns, long line,
                                 bool decimalComma, std::optional<double> atLeast = {},
                                 bool strictly = false) {
    if (row[c].empty()) {
        return std::nullopt;
    }
    const auto value = parseDecimal(row[c], decimalComma);
    if (!value || !std::isfinite(*value)) {
        refuse(NetworkRefusalCode::BadValue, {line}, std::string(columns[c]),
               std::string(text(TextId::ProfileNotANumber)));
    }
    if (std::abs(*value) > MaxCellValue) {
        // its design would leave the range of the results
        refuse(NetworkRefusalCode::BadValue, {line}, std::string(columns[c]),
               " = " + std::string(row[c]) + ": " + std::string(text(TextId::ResultOutOfRange)));
    }
    if (atLeast && (*value < *atLeast || (strictly && *value == *atLeast))) {
        refuse(NetworkRefusalCode::BadValue, {line}, std::string(columns[c]),
               std::string(text(strictly ? TextId::NetworkNotPositive : TextId::NetworkNegative)));
    }
    return value;
}

using ReachRow = std::array<std::string_view, ColumnCount>;

NetworkReach readReach(const SectionCatalogue& tables, const ReachRow& row, long line,
                       bool decimalComma) {
    NetworkReach reach;
    reach.line = line;
    reach.name = std::string(row[Name]);
    reach.from = std::string(row[From]);
    reach.to = std::string(row[To]);
    for (const Column c : {Name, From, To, Section}) {
        if (row[c].empty()) {
            refuse(NetworkRefusalCode::BadValue, {line}, std::string(ColumnNames[c]),
                   std::string(text(TextId::NetworkEmpty)));
        }
    }
    reach.section = std::string(row[Section]);
    const bool sized = row[Section] == "auto";
    if (!sized) {
        const auto spec = parseSectionSpec(row[Section]);
        if (const auto* error = std::get_if<SpecError>(&spec)) {
            refuse(NetworkRefusalCode::BadValue, {line}, "section", ": " + error->message);
        }
        reach.shape = specShape(tables, std::get<SectionSpec>(spec));
        if (!reach.shape) {
            refuse(NetworkRefusalCode::BadValue, {line}, "section",
                   ": " + std::string(text(TextId::BatchNoSuchSection)) + reach.section);
        }
    }
    const auto formula = formulaNamed(row[Formula]);
    if (!formula) {
        refuse(NetworkRefusalCode::BadValue, {line}, "formula",
               ": " + std::string(text(TextId::BatchUnknownFormula)) + std::string(row[Formula]));
    }
    const auto number = [&](Column c, std::optional<double> atLeast = {}, bool strictly = false) {
        return cellNumber(row, c, ColumnNames, line, decimalComma, atLeast, strictly);
    };
    const auto coefficient = number(Coef, 0.0, true);
    const bool sectionN =
        !coefficient && reach.shape && takesSectionN(*formula, reach.shape->family);
    if (!coefficient && *formula != ResistanceFormula::Pvc && !sectionN) {
        refuse(NetworkRefusalCode::BadValue, {line}, "coef",
               ": " + std::string(text(TextId::CoefficientNotANumber)));
    }
    reach.roughness = {*formula, coefficient.value_or(0.0), sectionN};
    if (const auto refusal = coefficientRefusal(reach.roughness); !refusal.empty()) {
        refuse(NetworkRefusalCode::BadValue, {line}, "coef", ": " + std::string(refusal));
    }
    reach.length = number(Length, 0.0, true).value_or(0.0); // 0: from the manholes' places
    reach.invertUp = number(InvertUp);
    reach.invertDown = number(InvertDown);
    if (reach.invertUp.has_value() != reach.invertDown.has_value()) {
        refuse(NetworkRefusalCode::BadValue, {line}, "invert_up_m, invert_down_m",
               std::string(text(TextId::NetworkInvertsTogether)));
    }
    reach.area = number(Area, 0.0).value_or(0.0);
    reach.runoff = number(Runoff, 0.0).value_or(0.0);
    if (reach.runoff > 1.0) {
        refuse(NetworkRefusalCode::BadValue, {line}, "runoff",
               std::string(text(TextId::NetworkRunoffRange)));
    }
    reach.inhabitants = number(Inhabitants, 0.0).value_or(0.0);
    reach.inflow = number(Inflow, 0.0).value_or(0.0);
    reach.lossCoefficient = number(LossK, 0.0).value_or(0.0);
    return reach;
}

// A manhole's ground as a row gives it.
struct GroundGiven {
    double ground;
    long line;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// Checks the topology and fills the manholes' indices and the reaches' order.
void linkNetwork(Network& network, const std::map<std::string, std::size_t>& manholeIndex) {
    const std::size_t reachCount = network.reaches.size();
    const std::size_t manholeCount = network.manholes.size();
    std::vector<std::optional<std::size_t>> leaving(manholeCount);
    std::map<std::string, long> names;
    for (std::size_t r = 0; r < reachCount; ++r) {
        const NetworkReach& reach = network.reaches[r];
        if (const auto [it, fresh] = names.emplace(reach.name, reach.line); !fresh) {
            refuse(NetworkRefusalCode::DuplicateReach, {it->second, reach.line}, reach.name);
        }
        if (reach.from == reach.to) {
            refuse(NetworkRefusalCode::SelfLoop, {reach.line}, reach.from);
        }
        const std::size_t from = manholeIndex.at(reach.from);
        if (leaving[from]) {
            refuse(NetworkRefusalCode::TwoLeaving,
                   {network.reaches[*leaving[from]].line, reach.line}, reach.from);
        }
        leaving[from] = r;
        network.fromManhole.push_back(from);
        network.toManhole.push_back(manholeIndex.at(reach.to));
    }
    std::vector<std::string> outfalls;
    std::vector<long> outfallLines;
    for (std::size_t m = 0; m < manholeCount; ++m) {
        if (!leaving[m]) {
            outfalls.push_back(network.manholes[m].name);
            network.outfall = m;
            for (std::size_t r = 0; r < reachCount; ++r) {
                if (network.toManhole[r] == m) {
                    outfallLines.push_back(network.reaches[r].line);
                }
            }
        }
    }
    if (outfalls.size() > 1) {
        std::ranges::sort(outfallLines);
        refuse(NetworkRefusalCode::Outfalls, outfallLines, joined(outfalls));
    }
    // Kahn's order: a reach goes once every reach into its upstream manhole has gone.
    std::vector<int> waiting(manholeCount, 0);
    for (std::size_t r = 0; r < reachCount; ++r) {
        ++waiting[network.toManhole[r]];
    }
    // the ready reach that comes first in the file goes first: the order stays near the file's
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t r = 0; r < reachCount; ++r) {
        if (waiting[network.fromManhole[r]] == 0) {
            ready.push(r);
        }
    }
    while (!ready.empty()) {
        const std::size_t r = ready.top();
        ready.pop();
        network.order.push_back(r);
        const std::size_t down = network.toManhole[r];
        if (--waiting[down] == 0 && leaving[down]) {
            ready.push(*leaving[down]);
        }
    }
    if (network.order.size() < reachCount) {
        // Every reach left over lies on a loop or below one: follow one from a loop's reach.
        std::vector<bool> placed(reachCount, false);
        for (const std::size_t r : network.order) {
            placed[r] = true;
        }
        std::size_t r = 0;
        while (placed[r]) {
            ++r;
        }
        std::vector<int> seen(reachCount, -1);
        int step = 0;
        while (seen[r] < 0) {
            seen[r] = step++;
            r = *leaving[network.toManhole[r]];
        }
        std::vector<long> lines;
        std::vector<std::string> manholes;
        const std::size_t start = r;
        do {
            lines.push_back(network.reaches[r].line);
            manholes.push_back(network.reaches[r].from);
            r = *leaving[network.toManhole[r]];
        } while (r != start);
        std::ranges::sort(lines);
        refuse(NetworkRefusalCode::Loop, lines, joined(manholes));
    }
}

Network readNetworkOrThrow(const SectionCatalogue& tables, std::istream& reachesIn,
                           std::istream* manholesIn) {
    Network network;
    std::map<std::string, std::size_t> manholeIndex;
    std::vector<std::optional<GroundGiven>> grounds;
    const auto manhole = [&](const std::string& name) {
        const auto [it, fresh] = manholeIndex.emplace(name, network.manholes.size());
        if (fresh) {
            network.manholes.push_back({name, 0.0, {}, {}, 0});
            grounds.emplace_back();
        }
        return it->second;
    };
    const auto giveGround = [&](std::size_t m, std::optional<double> ground, long line) {
        if (!ground) {
            return;
        }
        if (!grounds[m]) {
            grounds[m] = GroundGiven{*ground, line};
        } else if (grounds[m]->ground != *ground) {
            refuse(NetworkRefusalCode::GroundConflict, {grounds[m]->line, line},
                   network.manholes[m].name,
                   shortestDecimal(grounds[m]->ground) + " / " + shortestDecimal(*ground));
        }
    };
    std::vector<std::array<std::optional<double>, 2>> reachGrounds;
    network.decimalComma = readRows(
        reachesIn, ColumnNames, RequiredColumns,
        [&](const ReachRow& row, long line, bool decimalComma) {
            // a ";" file may write decimal commas
            NetworkReach reach = readReach(tables, row, line, decimalComma);
            reachGrounds.push_back({cellNumber(row, GroundUp, ColumnNames, line, decimalComma),
                                    cellNumber(row, GroundDown, ColumnNames, line, decimalComma)});
            manhole(reach.from);
            manhole(reach.to);
            network.reaches.push_back(std::move(reach));
        });
    if (network.reaches.empty()) {
        refuse(NetworkRefusalCode::NoReaches, {});
    }
    for (std::size_t r = 0; r < network.reaches.size(); ++r) {
        const NetworkReach& reach = network.reaches[r];
        giveGround(manholeIndex.at(reach.from), reachGrounds[r][0], reach.line);
        giveGround(manholeIndex.at(reach.to), reachGrounds[r][1], reach.line);
    }
    if (manholesIn) {
        using ManholeRow = std::array<std::string_view, ManholeColumnCount>;
        readRows(*manholesIn, ManholeColumnNames, 1,
                 [&](const ManholeRow& row, long line, bool manholeComma) {
                     const auto it = manholeIndex.find(std::string(row[ManholeName]));
                     const auto x = cellNumber(row, X, ManholeColumnNames, line, manholeComma);
                     const auto y = cellNumber(row, Y, ManholeColumnNames, line, manholeComma);
                     const auto ground =
                         cellNumber(row, Ground, ManholeColumnNames, line, manholeComma);
                     if (it == manholeIndex.end()) {
                         return; // a manhole no reach touches: nothing to design there
                     }
                     NetworkManhole& m = network.manholes[it->second];
                     m.x = x;
                     m.y = y;
                     giveGround(it->second, ground, line);
                 });
    }
    for (std::size_t m = 0; m < network.manholes.size(); ++m) {
        if (!grounds[m]) {
            long line = 0;
            for (const NetworkReach& reach : network.reaches) {
                if (reach.from == network.manholes[m].name ||
                    reach.to == network.manholes[m].name) {
                    line = reach.line;
                    break;
                }
            }
            refuse(NetworkRefusalCode::NoGround, {line}, network.manholes[m].name);
        }
        network.manholes[m].ground = grounds[m]->ground;
        network.manholes[m].line = grounds[m]->line;
    }
    for (NetworkReach& reach : network.reaches) {
        if (reach.length > 0.0) {
            continue;
        }
        const NetworkManhole& a = network.manholes[manholeIndex.at(reach.from)];
        const NetworkManhole& b = network.manholes[manholeIndex.at(reach.to)];
        if (!(a.x && a.y && b.x && b.y) || std::hypot(*a.x - *b.x, *a.y - *b.y) <= 0.0) {
            refuse(NetworkRefusalCode::NoLength, {reach.line}, reach.name);
        }
        reach.length = std::hypot(*a.x - *b.x, *a.y - *b.y);
    }
    linkNetwork(network, manholeIndex);
    return network;
}

} // namespace

std::variant<Network, NetworkRefusal> readNetwork(const SectionCatalogue& tables,
                                                  std::istream& reaches, std::istream* manholes) {
    try {
        return readNetworkOrThrow(tables, reaches, manholes);
    } catch (const Refused& refused) {
        return refused.refusal;
    }
}

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '-') {
            c = '_';
        }
    }
    return out;
}

} // namespace

std::optional<NetworkRefusal> setDesignValue(DesignSettings& s, std::string_view keyText,
                                             std::string_view valueText) {
    const std::string key = lowered(trimmedField(keyText));
    const std::string_view value = trimmedField(valueText);
    const auto bad = [&]() {
        return NetworkRefusal{NetworkRefusalCode::BadSetting, {}, key, std::string(value)};
    };
    // a number within [low, high] (above low when `above`), written with a point or a comma
    const auto number = [&](double& into, double low, double high, bool above = false) {
        const auto v = parseDecimal(value, true);
        if (!v || !std::isfinite(*v) || *v < low || *v > high || (above && *v == low)) {
            return std::optional(bad());
        }
        into = *v;
        return std::optional<NetworkRefusal>();
    };
    const auto choice =
        [&]<typename E>(E& into, std::initializer_list<std::pair<std::string_view, E>> items) {
            const std::string v = lowered(value);
            for (const auto& [name, item] : items) {
                if (v == name) {
                    into = item;
                    return std::optional<NetworkRefusal>();
                }
            }
            return std::optional(bad());
        };
    constexpr double Big = 1e9;
    if (key == "method") {
        return choice(s.method, {std::pair{std::string_view("kinematic"), NetworkMethod::Kinematic},
                                 {"reservoir", NetworkMethod::Reservoir}});
    }
    if (key == "a_mm_h_n") {
        return number(s.a, 0.0, Big, true);
    }
    if (key == "n") {
        return number(s.n, 0.0, 1.0, true);
    }
    if (key == "n_short") {
        if (value.empty()) {
            s.nShort.reset();
            return std::nullopt;
        }
        double v = 0.0;
        auto refusal = number(v, 0.0, 1.0, true);
        if (!refusal) {
            s.nShort = v;
        }
        return refusal;
    }
    if (key == "entry_time_min") {
        return number(s.entryTime, 0.0, Big, true);
    }
    if (key == "tc_at") {
        return choice(s.tcAt, {std::pair{std::string_view("downstream"), TcAt::Downstream},
                               {"upstream", TcAt::Upstream}});
    }
    if (key == "small_storage_m3_ha") {
        return number(s.smallStorage, 0.0, Big, true);
    }
    if (key == "network") {
        return choice(s.network, {std::pair{std::string_view("storm"), NetworkKind::Storm},
                                  {"sewage", NetworkKind::Sewage},
                                  {"combined", NetworkKind::Combined}});
    }
    if (key == "allocation_l_inh_day") {
        return number(s.allocation, 0.0, Big);
    }
    if (key == "return_coefficient") {
        return number(s.returnCoefficient, 0.0, 1.0);
    }
    if (key == "peak_coefficient") {
        if (lowered(value) == "auto") {
            s.peakCoefficient.reset();
            return std::nullopt;
        }
        double v = 0.0;
        auto refusal = number(v, 1.0, Big);
        if (!refusal) {
            s.peakCoefficient = v;
        }
        return refusal;
    }
    if (key == "minimum_coefficient") {
        return number(s.minimumCoefficient, 0.0, 1.0);
    }
    if (key == "infiltration_l_s_km") {
        return number(s.infiltration, 0.0, Big);
    }
    if (key == "series") {
        s.series = std::string(value);
        return std::nullopt;
    }
    if (key == "max_fill_storm") {
        return number(s.maxFillStorm, 0.0, 1.0, true);
    }
    if (key == "max_fill_sewage") {
        return number(s.maxFillSewage, 0.0, 1.0, true);
    }
    if (key == "min_velocity_ms") {
        return number(s.minVelocity, 0.0, Big);
    }
    if (key == "max_velocity_ms") {
        return number(s.maxVelocity, 0.0, Big, true);
    }
    if (key == "self_cleansing") {
        const std::size_t colon = value.find(':');
        const std::string kind = lowered(value.substr(0, colon));
        if (colon == std::string_view::npos || (kind != "velocity" && kind != "shear")) {
            return bad();
        }
        const auto v = parseDecimal(trimmedField(value.substr(colon + 1)), true);
        if (!v || !std::isfinite(*v) || *v < 0.0) {
            return bad();
        }
        s.selfCleansing = kind == "shear" ? SelfCleansingRule::Shear : SelfCleansingRule::Velocity;
        s.selfCleansingValue = *v;
        return std::nullopt;
    }
    if (key == "min_cover_m") {
        return number(s.minCover, 0.0, Big);
    }
    if (key == "min_slope_permille") {
        double permille = 0.0;
        auto refusal = number(permille, 0.0, 1000.0, true);
        if (!refusal) {
            s.minSlope = permille / 1000.0;
        }
        return refusal;
    }
    if (key == "alignment") {
        return choice(s.alignment, {std::pair{std::string_view("crown"), PipeAlignment::Crown},
                                    {"invert", PipeAlignment::Invert}});
    }
    if (key == "max_drop_m") {
        return number(s.maxDrop, 0.0, Big);
    }
    return NetworkRefusal{NetworkRefusalCode::UnknownSetting, {}, key, {}};
}

std::optional<NetworkRefusal> readDesignSettings(std::istream& in, DesignSettings& settings) {
    std::string line;
    long number = 0;
    bool inDesign = false;
    while (std::getline(in, line)) {
        ++number;
        std::string_view rest = line;
        if (number == 1 && rest.starts_with("\xEF\xBB\xBF")) {
            rest.remove_prefix(3);
        }
        // a comment runs from ";" or "#" to the end of the line
        rest = trimmedField(rest.substr(0, rest.find_first_of(";#")));
        while (!rest.empty() && rest.back() == '\r') {
            rest.remove_suffix(1);
        }
        rest = trimmedField(rest);
        if (rest.empty()) {
            continue;
        }
        if (rest.front() == '[') {
            inDesign = lowered(rest) == "[design]";
            continue;
        }
        if (!inDesign) {
            continue;
        }
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            return NetworkRefusal{NetworkRefusalCode::BadSetting, {number}, std::string(rest), {}};
        }
        if (auto refusal =
                setDesignValue(settings, rest.substr(0, equals), rest.substr(equals + 1))) {
            refusal->lines = {number};
            return refusal;
        }
    }
    return std::nullopt;
}

} // namespace varenzo
