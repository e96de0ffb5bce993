#include "cli/network_command.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <sys/stat.h>

#include "base/atomic_file.h"
#include "base/json_writer.h"
#include "base/number_format.h"
#include "base/system_error.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "engine/water_profile.h"
#include "network/network_design.h"
#include "network/network_reader.h"
#include "plot/long_profile_plot.h"

namespace varenzo {

namespace {

struct Usage {
    std::string what;
};

// Options that take no value.
bool isNetworkFlag(const std::string& name) {
    return name == "--json";
}

// A file to read, or the message why it cannot be read.
std::optional<std::string> openInput(const std::string& path, std::ifstream& file) {
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return path + std::string(text(TextId::NotAFile));
    }
    file.open(path, std::ios::binary);
    if (!file) {
        return path + ": " + systemErrorText(errno);
    }
    return std::nullopt;
}

std::string number(std::optional<double> value, int decimals) {
    return value && std::isfinite(*value) ? fixedField(*value, 0, decimals) : std::string("-");
}

std::vector<std::string> splitLabels(std::string_view labels) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = labels.find('|', start);
        out.emplace_back(labels.substr(start, bar - start));
        if (bar == std::string_view::npos) {
            return out;
        }
        start = bar + 1;
    }
}

// Display width of UTF-8 text: its characters, not its bytes.
std::size_t widthOf(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Rows of cells as columns two blanks apart: the first column to the left, the rest to the right,
// the last (messages) as it stands.
void writeColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], widthOf(row[c]));
        }
    }
    std::string line;
    for (const auto& row : rows) {
        line.clear();
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t pad = widths[c] - widthOf(row[c]);
            if (c > 0) {
                line += "  ";
            }
            if (c == 0 || c + 1 == row.size()) {
                line += row[c];
                if (c + 1 < row.size()) {
                    line.append(pad, ' ');
                }
            } else {
                line.append(pad, ' ') += row[c];
            }
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out << line << '\n';
    }
}

std::string messagesOf(const DesignedReach& d, std::string_view separator) {
    std::string all;
    for (const ReachMessage& m : d.messages) {
        all += (all.empty() ? "" : std::string(separator)) + reachMessageText(m);
    }
    return all;
}

void writeTables(std::ostream& out, const Network& n, const DesignedNetwork& d) {
    std::vector<std::vector<std::string>> rows{splitLabels(text(TextId::NetworkReachColumns))};
    for (const std::size_t r : n.order) {
        const DesignedReach& x = d.reaches[r];
        rows.push_back({n.reaches[r].name, number(x.upstreamArea, 3), number(x.runoff, 3),
                        number(x.inhabitants, 0), number(x.tc, 2), number(x.storm, 4),
                        number(x.sewagePeak, 4), number(x.designFlow, 4), x.sectionName,
                        number(1000.0 * x.slope, 2), number(x.invertUp, 3), number(x.invertDown, 3),
                        number(x.fill, 3), number(x.velocity, 2), number(x.minFlowVelocity, 2),
                        number(x.minFlowShear, 2), number(x.coverUp, 2), number(x.coverDown, 2),
                        messagesOf(x, "; ")});
    }
    writeColumns(out, rows);
    out << '\n';
    rows = {splitLabels(text(TextId::NetworkManholeColumns))};
    for (std::size_t m = 0; m < n.manholes.size(); ++m) {
        const DesignedManhole& x = d.manholes[m];
        rows.push_back({n.manholes[m].name, number(n.manholes[m].ground, 3), number(x.invertIn, 3),
                        number(x.invertOut, 3), number(x.depth, 3), number(x.drop, 3),
                        number(x.level, 3)});
    }
    writeColumns(out, rows);
    out << '\n' << text(TextId::NetworkIterations) << d.iterations << '\n';
}

std::string reachJson(const Network& n, const DesignedNetwork& d, std::size_t r) {
    const DesignedReach& x = d.reaches[r];
    std::string messages = "[";
    for (const ReachMessage& m : x.messages) {
        messages += (messages.size() > 1 ? ", " : "") + jsonString(reachMessageText(m));
    }
    messages += "]";
    return JsonObject()
        .text("name", n.reaches[r].name)
        .text("from", n.reaches[r].from)
        .text("to", n.reaches[r].to)
        .number("upstream_area_ha", x.upstreamArea)
        .number("runoff", x.runoff)
        .number("inhabitants", x.inhabitants)
        .number("tc_min", x.tc)
        .number("intensity_mm_h", x.intensity)
        .number("storm_m3s", x.storm)
        .number("sewage_peak_m3s", x.sewagePeak)
        .number("sewage_min_m3s", x.sewageMin)
        .number("design_flow_m3s", x.designFlow)
        .text("section", x.section)
        .text("section_name", x.sectionName)
        .number("section_height_m", x.height)
        .number("slope", x.slope)
        .number("invert_up_m", x.invertUp)
        .number("invert_down_m", x.invertDown)
        .number("fill_ratio", x.fill)
        .number("velocity_ms", x.velocity)
        .number("min_flow_velocity_ms", x.minFlowVelocity)
        .number("min_flow_shear_pa", x.minFlowShear)
        .number("cover_up_m", x.coverUp)
        .number("cover_down_m", x.coverDown)
        .number("iterations", x.iterations)
        .raw("messages", messages)
        .str();
}

std::string networkJson(const Network& n, const DesignedNetwork& d, const std::string& profile) {
    std::string json = "{\"reaches\": [";
    bool first = true;
    for (const std::size_t r : n.order) {
        json += (first ? "" : ", ") + reachJson(n, d, r);
        first = false;
    }
    json += "], \"manholes\": [";
    for (std::size_t m = 0; m < n.manholes.size(); ++m) {
        const DesignedManhole& x = d.manholes[m];
        json += (m > 0 ? ", " : "") + JsonObject()
                                          .text("name", n.manholes[m].name)
                                          .number("ground_m", n.manholes[m].ground)
                                          .number("invert_in_m", x.invertIn)
                                          .number("invert_out_m", x.invertOut)
                                          .number("depth_m", x.depth)
                                          .number("drop_m", x.drop)
                                          .number("level_m", x.level)
                                          .str();
    }
    json += "], \"iterations\": " + std::to_string(d.iterations) +
            ", \"converged\": " + (d.converged ? "true" : "false");
    if (!profile.empty()) {
        json += ", \"profile\": " + profile;
    }
    return json + "}";
}

// The reaches table for a spreadsheet: the JSON's keys as columns; ";" and decimal commas when
// the network's file had them.
std::string reachesCsv(const Network& n, const DesignedNetwork& d) {
    const char separator = n.decimalComma ? ';' : ',';
    const char point = n.decimalComma ? ',' : '.';
    const char* const columns[] = {"name",
                                   "from",
                                   "to",
                                   "upstream_area_ha",
                                   "runoff",
                                   "inhabitants",
                                   "tc_min",
                                   "storm_m3s",
                                   "sewage_peak_m3s",
                                   "sewage_min_m3s",
                                   "design_flow_m3s",
                                   "section",
                                   "section_height_m",
                                   "slope",
                                   "invert_up_m",
                                   "invert_down_m",
                                   "fill_ratio",
                                   "velocity_ms",
                                   "min_flow_velocity_ms",
                                   "min_flow_shear_pa",
                                   "cover_up_m",
                                   "cover_down_m",
                                   "messages"};
    std::string csv;
    for (const char* c : columns) {
        csv.append(c) += separator;
    }
    csv.back() = '\n';
    const auto cell = [&](std::string_view t) {
        if (t.find_first_of(std::string{separator, '"', '\n'}) == std::string_view::npos) {
            csv += t;
        } else {
            csv += '"';
            for (const char c : t) {
                csv += c;
                if (c == '"') {
                    csv += '"';
                }
            }
            csv += '"';
        }
        csv += separator;
    };
    const auto value = [&](std::optional<double> v) {
        if (v && std::isfinite(*v)) {
            appendShortestDecimal(csv, *v, point);
        }
        csv += separator;
    };
    for (const std::size_t r : n.order) {
        const DesignedReach& x = d.reaches[r];
        cell(n.reaches[r].name);
        cell(n.reaches[r].from);
        cell(n.reaches[r].to);
        for (const double v : {x.upstreamArea, x.runoff, x.inhabitants, x.tc, x.storm, x.sewagePeak,
                               x.sewageMin, x.designFlow}) {
            value(v);
        }
        cell(x.section);
        for (const double v : {x.height, x.slope, x.invertUp, x.invertDown}) {
            value(v);
        }
        for (const auto v : {x.fill, x.velocity, x.minFlowVelocity, x.minFlowShear}) {
            value(v);
        }
        value(x.coverUp);
        value(x.coverDown);
        cell(messagesOf(x, " | "));
        csv.back() = '\n';
    }
    return csv;
}

// The reaches from manhole `from` down to manhole `to`, upstream first; empty when `to` does
// not lie below `from`.
std::vector<std::size_t> pathBetween(const Network& n, std::string_view from, std::string_view to) {
    std::map<std::string_view, std::size_t> leaving;
    for (std::size_t r = 0; r < n.reaches.size(); ++r) {
        leaving.emplace(n.reaches[r].from, r);
    }
    std::vector<std::size_t> path;
    std::string_view at = from;
    while (at != to) {
        const auto it = leaving.find(at);
        if (it == leaving.end()) {
            return {};
        }
        path.push_back(it->second);
        at = n.reaches[it->second].to;
    }
    return path;
}

struct ProfileRun {
    std::vector<ProfileReach> line;
    std::optional<WaterProfile> profile;
    std::string refusal;
};

ProfileRun profileAlong(const Network& n, const DesignedNetwork& d,
                        const std::vector<std::size_t>& path, double waterTemperature) {
    ProfileRun run;
    for (const std::size_t r : path) {
        const DesignedReach& x = d.reaches[r];
        ProfileReach reach;
        reach.name = n.reaches[r].name;
        reach.section = x.sectionName; // the drawings name the pipe
        reach.shape = x.shape;
        reach.roughness = n.reaches[r].roughness;
        reach.roughness.waterTemperature = waterTemperature;
        reach.length = n.reaches[r].length;
        reach.invertUp = x.invertUp;
        reach.invertDown = x.invertDown;
        reach.flow = x.designFlow;
        reach.groundUp = n.manholes[n.fromManhole[r]].ground;
        reach.groundDown = n.manholes[n.toManhole[r]].ground;
        reach.lossCoefficient = n.reaches[r].lossCoefficient;
        run.line.push_back(std::move(reach));
    }
    ProfileOptions options;
    // below the path's last manhole the water stands at the level the design found there
    const std::size_t last = n.toManhole[path.back()];
    if (last != n.outfall && d.manholes[last].level &&
        *d.manholes[last].level > d.reaches[path.back()].invertDown) {
        options.downstream = {ControlKind::Level, *d.manholes[last].level};
    }
    ProfileResult result = computeWaterProfile(run.line, options);
    run.profile = std::move(result.profile);
    run.refusal = std::move(result.refusal);
    return run;
}

std::string profileStationsJson(const WaterProfile& p, const std::vector<ProfileReach>& line) {
    std::string json = "[";
    for (std::size_t i = 0; i < p.stations.size(); ++i) {
        const ProfileStation& s = p.stations[i];
        json += (i > 0 ? ", " : "") + JsonObject()
                                          .text("reach", line[s.reach].name)
                                          .number("chainage_m", s.chainage)
                                          .number("invert_m", s.invert)
                                          .number("depth_m", s.depth)
                                          .number("level_m", s.level)
                                          .number("energy_m", s.energy)
                                          .str();
    }
    return json + "]";
}

NetworkCommandResult run(AppState& state, const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err, const ProfilePictureWriter& pictures) {
    if (args.size() < 2 || args[1].starts_with("--")) {
        throw Usage{"network needs REACHES.csv"};
    }
    std::map<std::string, std::string> options;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (!name.starts_with("--")) {
            throw Usage{"unexpected argument: " + name};
        }
        std::string value = "yes";
        if (!isNetworkFlag(name)) {
            if (i + 1 >= args.size()) {
                throw Usage{"unexpected argument: " + name};
            }
            value = args[++i];
        }
        if (!options.emplace(name, value).second) {
            throw Usage{"option given twice: " + name};
        }
    }
    const auto take = [&](const std::string& name) -> std::optional<std::string> {
        const auto it = options.find(name);
        if (it == options.end()) {
            return std::nullopt;
        }
        std::string value = it->second;
        options.erase(it);
        return value;
    };
    const bool json = take("--json").has_value();
    const auto manholesFile = take("--manholes");
    const auto designFile = take("--design");
    const auto csvFile = take("--csv");
    const auto profilePath = take("--profile");
    const auto dxfFile = take("--dxf");
    const auto plotFile = take("--plot");
    std::optional<PictureFormat> format;
    if ((dxfFile || plotFile) && !profilePath) {
        throw Usage{"network --dxf and --plot draw the path of --profile FROM..TO"};
    }
    if (plotFile) {
        if (!pictures) {
            throw Usage{"network --plot: this program draws no pictures; run varenzo-calc"};
        }
        const std::string lower = [&] {
            std::string l = *plotFile;
            std::ranges::transform(l, l.begin(), [](unsigned char c) { return std::tolower(c); });
            return l;
        }();
        if (lower.ends_with(".png")) {
            format = PictureFormat::Png;
        } else if (lower.ends_with(".pdf")) {
            format = PictureFormat::Pdf;
        } else {
            throw Usage{"network --plot writes FILE.png or FILE.pdf"};
        }
    }
    std::pair<std::string, std::string> path;
    if (profilePath) {
        const std::size_t dots = profilePath->find("..");
        if (dots == std::string::npos || dots == 0 || dots + 2 >= profilePath->size()) {
            throw Usage{"--profile takes FROM..TO, two manholes"};
        }
        path = {profilePath->substr(0, dots), profilePath->substr(dots + 2)};
    }
    NetworkCommandResult result;
    const auto refuse = [&](const std::string& message) {
        if (json) {
            out << JsonObject().text("error", message).str() << '\n';
        } else {
            err << message << '\n';
        }
        result.status = 1;
        return result;
    };
    DesignSettings settings;
    if (designFile) {
        std::ifstream file;
        if (const auto failure = openInput(*designFile, file)) {
            return refuse(*failure);
        }
        if (const auto refusal = readDesignSettings(file, settings)) {
            return refuse(*designFile + ", " + refusalText(*refusal));
        }
    }
    double waterTemperature = WaterTemperature;
    for (const auto& [name, value] : options) {
        if (name == "--temperature") {
            const auto t = parseDecimal(value, true);
            if (!t || !(*t >= WaterTemperatureLow && *t <= WaterTemperatureHigh)) {
                return refuse(std::string(text(TextId::WaterTemperatureOutOfRange)));
            }
            waterTemperature = *t;
            continue;
        }
        if (const auto refusal =
                setDesignValue(settings, std::string_view(name).substr(2), value)) {
            if (refusal->code == NetworkRefusalCode::UnknownSetting) {
                throw Usage{"option not used by network: " + name};
            }
            return refuse(refusalText(*refusal));
        }
    }
    RecordingMessageSink archiveMessages;
    loadArchives(state, archiveMessages);
    for (const std::string& m : archiveMessages.messages) {
        err << m << '\n';
    }
    std::ifstream reachesIn;
    if (const auto failure = openInput(args[1], reachesIn)) {
        return refuse(*failure);
    }
    std::ifstream manholesIn;
    if (manholesFile) {
        if (const auto failure = openInput(*manholesFile, manholesIn)) {
            return refuse(*failure);
        }
    }
    auto read = readNetwork(state.SectionTables, reachesIn, manholesFile ? &manholesIn : nullptr);
    if (const auto* refusal = std::get_if<NetworkRefusal>(&read)) {
        return refuse(refusalText(*refusal));
    }
    Network network = std::get<Network>(std::move(read));
    for (NetworkReach& reach : network.reaches) {
        reach.roughness.waterTemperature = waterTemperature;
    }
    auto designed = designNetwork(state.SectionTables, network, settings);
    if (const auto* refusal = std::get_if<NetworkRefusal>(&designed)) {
        return refuse(refusalText(*refusal));
    }
    DesignedNetwork& d = std::get<DesignedNetwork>(designed);
    placeProfileLevels(network, d);
    std::optional<ProfileRun> profile;
    if (profilePath) {
        const auto reaches = pathBetween(network, path.first, path.second);
        if (reaches.empty()) {
            return refuse(std::string(text(TextId::NetworkNoPath)) + path.first + ", " +
                          path.second);
        }
        profile = profileAlong(network, d, reaches, waterTemperature);
        if (!profile->profile) {
            return refuse(profile->refusal);
        }
    }
    if (json) {
        out << networkJson(network, d,
                           profile ? profileStationsJson(*profile->profile, profile->line) : "")
            << '\n';
    } else {
        writeTables(out, network, d);
        if (profile) {
            out << '\n';
            writeProfileTable(*profile->profile, profile->line,
                              [&](std::string_view l) { out << l << '\n'; });
        }
    }
    if (csvFile) {
        if (const auto failure = writeFileAtomically(*csvFile, reachesCsv(network, d))) {
            err << *failure << '\n';
            result.status = 1;
        }
    }
    if (profile) {
        RecordingMessageSink messages;
        if (dxfFile && !writeLongProfileDxf(*profile->profile, profile->line, *dxfFile, messages)) {
            result.status = 1;
        }
        if (plotFile && !pictures(*profile->profile, profile->line, *plotFile, *format, messages)) {
            result.status = 1;
        }
        for (const std::string& m : messages.messages) {
            err << m << '\n';
        }
    }
    // a reach that breaks a rule is told in its messages; the status says so too
    for (const DesignedReach& x : d.reaches) {
        if (!x.messages.empty()) {
            result.status = 1;
        }
    }
    return result;
}

} // namespace

NetworkCommandResult runNetworkCommand(AppState& state, const std::vector<std::string>& args,
                                       std::ostream& out, std::ostream& err,
                                       const ProfilePictureWriter& pictures) {
    try {
        return run(state, args, out, err, pictures);
    } catch (const Usage& usage) {
        return {2, usage.what};
    }
}

} // namespace varenzo
