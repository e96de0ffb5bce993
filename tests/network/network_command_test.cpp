#include "cli/calc_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/json_reader.h"
#include "base/language.h"
#include "support/scratch_directory.h"

using namespace varenzo;

namespace {

struct CommandRun {
    std::string out;
    std::string err;
    int status = -1;
};

const std::string Data = std::string(VARENZO_DATA_DIR) + "/";

CommandRun network(std::vector<std::string> args) {
    AppState state;
    state.ProgramDirectory = Data;
    args.insert(args.begin(), "network");
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = runCalc(state, args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

const std::vector<std::string> Worked = {Data + "rete.csv", "--manholes",
                                         Data + "rete_pozzetti.csv", "--design",
                                         Data + "rete_progetto.ini"};

std::vector<std::string> worked(std::vector<std::string> more) {
    std::vector<std::string> args = Worked;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

JsonValue parsed(const std::string& text) {
    auto value = parseJson(text);
    if (const auto* error = std::get_if<JsonError>(&value)) {
        ADD_FAILURE() << error->what << " in " << text.substr(0, 200);
        return {};
    }
    return std::get<JsonValue>(std::move(value));
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(NetworkCommand, TheWorkedNetworkIsDesignedIntoJsonWithEveryReachAndManhole) {
    const CommandRun run = network(worked({"--json"}));
    ASSERT_EQ(run.err, "");
    const JsonValue json = parsed(run.out);
    const JsonValue* reaches = json.member("reaches");
    const JsonValue* manholes = json.member("manholes");
    ASSERT_TRUE(reaches && manholes);
    EXPECT_EQ(reaches->array.size(), 7u);
    EXPECT_EQ(manholes->array.size(), 8u);
    EXPECT_GE(json.member("iterations")->number, 2.0);
    for (const char* key : {"name",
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
                            "messages"}) {
        EXPECT_NE(reaches->array.front().member(key), nullptr) << key;
    }
    // the trunk carries the whole catchment, the last reach out of the network
    const JsonValue& last = reaches->array.back();
    EXPECT_EQ(last.member("name")->string, "T7");
    EXPECT_NEAR(last.member("upstream_area_ha")->number, 2.3, 1e-9);
    EXPECT_DOUBLE_EQ(last.member("inhabitants")->number, 1360.0);
    // the reaches upstream come first, and each pipe is no smaller than those above it
    EXPECT_LE(reaches->array.front().member("section_height_m")->number,
              last.member("section_height_m")->number);
    for (const char* key :
         {"ground_m", "invert_in_m", "invert_out_m", "depth_m", "drop_m", "level_m"}) {
        EXPECT_NE(manholes->array.front().member(key), nullptr) << key;
    }
}

TEST(NetworkCommand, TheTablesSpeakBothLanguagesAndTheCsvFollowsTheInputsSeparators) {
    setLanguage(Language::Italian);
    const CommandRun italian = network(Worked);
    EXPECT_NE(italian.out.find("tratto"), std::string::npos);
    EXPECT_NE(italian.out.find("pozzetto"), std::string::npos);
    EXPECT_NE(italian.out.find("iterazioni: "), std::string::npos);
    setLanguage(Language::English);
    const CommandRun english = network(Worked);
    setLanguage(Language::Italian);
    EXPECT_NE(english.out.find("manhole"), std::string::npos);
    EXPECT_NE(english.out.find("iterations: "), std::string::npos);
    EXPECT_EQ(std::count(italian.out.begin(), italian.out.end(), '\n'),
              std::count(english.out.begin(), english.out.end(), '\n'));

    ScratchDirectory dir;
    // the same network written with ";" and decimal commas
    std::ifstream in(Data + "rete.csv");
    std::string semicolons((std::istreambuf_iterator<char>(in)), {});
    for (char& c : semicolons) {
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    }
    writeText(dir.file("rete_it.csv"), semicolons);
    const CommandRun csv =
        network({dir.file("rete_it.csv"), "--manholes", Data + "rete_pozzetti.csv", "--design",
                 Data + "rete_progetto.ini", "--csv", dir.file("out.csv")});
    std::ifstream written(dir.file("out.csv"));
    std::string header;
    std::string first;
    std::getline(written, header);
    std::getline(written, first);
    EXPECT_EQ(header.rfind("name;from;to;upstream_area_ha;", 0), 0u) << header;
    EXPECT_EQ(first.rfind("T1;P1;P2;0,4;0,6;180;", 0), 0u) << first;
    EXPECT_EQ(csv.out, italian.out);
}

TEST(NetworkCommand, OptionsWinOverTheDesignFileAndWrongOnesAreRefused) {
    const JsonValue roomy = parsed(network(worked({"--json"})).out);
    const JsonValue tight = parsed(network(worked({"--json", "--max_fill_storm", "0.3"})).out);
    const auto height = [](const JsonValue& j) {
        return j.member("reaches")->array.back().member("section_height_m")->number;
    };
    EXPECT_GT(height(tight), height(roomy));
    const CommandRun unknown = network(worked({"--rain", "3"}));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("option not used by network: --rain"), std::string::npos);
    const CommandRun bad = network(worked({"--n", "2"}));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "impostazione di progetto non valida: n = 2\n");
}

TEST(NetworkCommand, ARefusedNetworkNamesItsRowsAsTextOrJson) {
    ScratchDirectory dir;
    writeText(dir.file("two.csv"),
              "name,from,to,length_m,ground_up_m,ground_down_m,section,formula\n"
              "A,M1,M2,10,5,4,auto,Pvc\nB,M3,M4,10,5,4,auto,Pvc\n");
    const CommandRun text = network({dir.file("two.csv")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "righe 2, 3: la rete ha più di uno sbocco: M2, M4\n");
    const CommandRun json = network({dir.file("two.csv"), "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(parsed(json.out).member("error")->string,
              "righe 2, 3: la rete ha più di uno sbocco: M2, M4");
}

TEST(NetworkCommand, AProfileAlongAPathRunsThroughTheProfileEngine) {
    const CommandRun run = network(worked({"--profile", "P1..P8"}));
    EXPECT_NE(run.out.find("progr. [m]"), std::string::npos) << run.err;
    const JsonValue json = parsed(network(worked({"--profile", "P4..P8", "--json"})).out);
    const JsonValue* stations = json.member("profile");
    ASSERT_TRUE(stations);
    EXPECT_EQ(stations->array.front().member("reach")->string, "T4");
    EXPECT_EQ(stations->array.back().member("reach")->string, "T7");
    const CommandRun upwards = network(worked({"--profile", "P8..P1"}));
    EXPECT_EQ(upwards.status, 1);
    EXPECT_EQ(upwards.err, "nessun percorso verso valle tra i pozzetti P8, P1\n");
    EXPECT_EQ(network(worked({"--dxf", "x.dxf"})).status, 2);
    // the drawing of the path, read back by ezdxf: its texts name the pipes the design chose
    ScratchDirectory dir;
    const CommandRun drawn = network(worked({"--profile", "P4..P8", "--dxf", dir.file("p.dxf")}));
    EXPECT_NE(drawn.status, 2) << drawn.err;
    std::string facts;
    const std::string command = std::string(VARENZO_SYSTEM_PYTHON) + " " + VARENZO_TEST_DIR +
                                "/plot/check_dxf.py " + dir.file("p.dxf");
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (const std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
            facts.append(buf.data(), n);
        }
        pclose(pipe);
    }
    EXPECT_NE(facts.find("audit\t0\t"), std::string::npos) << facts.substr(0, 300);
    EXPECT_NE(facts.find("PVC 355 SN4"), std::string::npos) << facts.substr(0, 300);
}

} // namespace
