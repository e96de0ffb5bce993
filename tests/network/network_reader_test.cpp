#include "network/network_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/texts.h"

using namespace varenzo;

namespace {

const char* const Header = "name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef\n";

std::variant<Network, NetworkRefusal> read(const std::string& csv,
                                           const std::string* manholes = nullptr) {
    static const SectionCatalogue tables;
    std::istringstream in(csv);
    std::istringstream m(manholes ? *manholes : "");
    return readNetwork(tables, in, manholes ? &m : nullptr);
}

TEST(NetworkReader, AFaultyNetworkIsRefusedNamingItsRows) {
    struct Case {
        const char* what;
        std::string rows;
        NetworkRefusalCode code;
        std::vector<long> lines;
        const char* subject;
    };
    const Case cases[] = {
        {"two outfalls",
         "A,M1,M2,10,5,4,auto,Pvc,\nB,M3,M4,10,5,4,auto,Pvc,\n",
         NetworkRefusalCode::Outfalls,
         {2, 3},
         "M2, M4"},
        {"a loop below a head",
         "A,M1,M2,10,5,5,auto,Pvc,\nB,M2,M3,10,5,5,auto,Pvc,\n"
         "C,M3,M2,10,5,5,auto,Pvc,\nD,M9,M8,10,5,5,auto,Pvc,\n",
         NetworkRefusalCode::Loop,
         {3, 4},
         ""},
        {"a reach to itself",
         "A,M1,M1,10,5,5,auto,Pvc,\n",
         NetworkRefusalCode::SelfLoop,
         {2},
         "M1"},
        {"two reaches leave one manhole",
         "A,M1,M2,10,5,4,auto,Pvc,\nB,M1,M3,10,5,4,auto,Pvc,\n",
         NetworkRefusalCode::TwoLeaving,
         {2, 3},
         "M1"},
        {"one ground, two values",
         "A,M1,M2,10,5,4,auto,Pvc,\nB,M2,M3,10,4.5,4,auto,Pvc,\n",
         NetworkRefusalCode::GroundConflict,
         {2, 3},
         "M2"},
        {"a name twice",
         "A,M1,M2,10,5,4,auto,Pvc,\nA,M2,M3,10,4,3,auto,Pvc,\n",
         NetworkRefusalCode::DuplicateReach,
         {2, 3},
         "A"},
        {"no ground", "A,M1,M2,10,,4,auto,Pvc,\n", NetworkRefusalCode::NoGround, {2}, "M1"},
        {"no length, no places",
         "A,M1,M2,,5,4,auto,Pvc,\n",
         NetworkRefusalCode::NoLength,
         {2},
         "A"},
        {"a length of zero",
         "A,M1,M2,0,5,4,auto,Pvc,\n",
         NetworkRefusalCode::BadValue,
         {2},
         "length_m"},
        {"a word for a number",
         "A,M1,M2,ten,5,4,auto,Pvc,\n",
         NetworkRefusalCode::BadValue,
         {2},
         "length_m"},
        {"a length beyond any network",
         "A,M1,M2,1e189,5,4,auto,Pvc,\n",
         NetworkRefusalCode::BadValue,
         {2},
         "length_m"},
        {"an unknown formula",
         "A,M1,M2,10,5,4,auto,bazin,\n",
         NetworkRefusalCode::BadValue,
         {2},
         "formula"},
        {"manning without n",
         "A,M1,M2,10,5,4,auto,manning,\n",
         NetworkRefusalCode::BadValue,
         {2},
         "coef"},
        {"no such pipe",
         "A,M1,M2,10,5,4,pipe:7,Pvc,\n",
         NetworkRefusalCode::BadValue,
         {2},
         "section"},
        {"nothing", "", NetworkRefusalCode::NoReaches, {}, ""},
    };
    for (const Case& c : cases) {
        const auto result = read(Header + c.rows);
        ASSERT_TRUE(std::holds_alternative<NetworkRefusal>(result)) << c.what;
        const NetworkRefusal& r = std::get<NetworkRefusal>(result);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << refusalText(r);
        EXPECT_EQ(r.lines, c.lines) << c.what << ": " << refusalText(r);
        if (*c.subject) {
            EXPECT_EQ(r.subject, c.subject) << c.what;
        }
        EXPECT_FALSE(refusalText(r).empty());
    }
    const auto missing = read("name,from,to\nA,M1,M2\n");
    EXPECT_EQ(std::get<NetworkRefusal>(missing).code, NetworkRefusalCode::MissingColumn);
    const std::string text = refusalText(std::get<NetworkRefusal>(
        read(std::string(Header) + "A,M1,M2,10,5,4,auto,Pvc,\nB,M1,M3,10,5,4,auto,Pvc,\n")));
    EXPECT_EQ(text, "righe 2, 3: più tratti lasciano il pozzetto M1");
}

TEST(NetworkReader, SemicolonsDecimalCommasAMarkAndCarriageReturnsReadAsTheBatchReadsThem) {
    const auto result = read("\xEF\xBB\xBF"
                             "NAME ; to;from;section;formula;coef;length_m;ground_up_m;"
                             "ground_down_m;area_ha;runoff\r\n"
                             "A;M2;M1;auto;manning;0,011;12,5;5,25;4,5;1,5;0,6\r\n");
    ASSERT_TRUE(std::holds_alternative<Network>(result));
    const Network& n = std::get<Network>(result);
    EXPECT_TRUE(n.decimalComma);
    ASSERT_EQ(n.reaches.size(), 1u);
    EXPECT_EQ(n.reaches[0].from, "M1");
    EXPECT_DOUBLE_EQ(n.reaches[0].length, 12.5);
    EXPECT_DOUBLE_EQ(n.reaches[0].roughness.coefficient, 0.011);
    EXPECT_DOUBLE_EQ(n.reaches[0].area, 1.5);
    EXPECT_DOUBLE_EQ(n.manholes[n.fromManhole[0]].ground, 5.25);
    EXPECT_EQ(n.manholes[n.outfall].name, "M2");
}

TEST(NetworkReader, TheManholesFileGivesTheLengthsAndTheGroundAndMustAgree) {
    const std::string reaches =
        "name,from,to,section,formula\nA,M1,M2,auto,Pvc\nB,M2,M3,auto,Pvc\n";
    const std::string manholes =
        "name,x_m,y_m,ground_m\nM1,0,0,10\nM2,30,40,9\nM3,30,100,8\nM9,1,1,1\n";
    const auto result = read(reaches, &manholes);
    ASSERT_TRUE(std::holds_alternative<Network>(result));
    const Network& n = std::get<Network>(result);
    EXPECT_DOUBLE_EQ(n.reaches[0].length, 50.0);
    EXPECT_DOUBLE_EQ(n.reaches[1].length, 60.0);
    EXPECT_DOUBLE_EQ(n.manholes[n.toManhole[0]].ground, 9.0);
    EXPECT_EQ(n.order, (std::vector<std::size_t>{0, 1}));
    const std::string clash =
        "name,from,to,section,formula,ground_up_m\nA,M1,M2,auto,Pvc,11\nB,M2,M3,auto,Pvc,\n";
    const auto refused = read(clash, &manholes);
    ASSERT_TRUE(std::holds_alternative<NetworkRefusal>(refused));
    EXPECT_EQ(std::get<NetworkRefusal>(refused).code, NetworkRefusalCode::GroundConflict);
    EXPECT_EQ(std::get<NetworkRefusal>(refused).lines, (std::vector<long>{2, 2}));
}

TEST(NetworkReader, DesignSettingsComeFromTheIniFileAndRefuseWhatTheyDoNotTake) {
    std::istringstream ini(
        "; a comment\n[other]\nn = 9\n[design]\nmethod = reservoir ; the invaso\n"
        "a_mm_h_n = 45,5\nn_short = 0.3\npeak_coefficient = auto\n"
        "self_cleansing = shear:1.5\nmin_slope_permille = 3\nalignment = invert\r\n");
    DesignSettings s;
    EXPECT_FALSE(readDesignSettings(ini, s).has_value());
    EXPECT_EQ(s.method, NetworkMethod::Reservoir);
    EXPECT_DOUBLE_EQ(s.a, 45.5);
    EXPECT_DOUBLE_EQ(s.n, 0.45);
    EXPECT_DOUBLE_EQ(*s.nShort, 0.3);
    EXPECT_FALSE(s.peakCoefficient.has_value());
    EXPECT_EQ(s.selfCleansing, SelfCleansingRule::Shear);
    EXPECT_DOUBLE_EQ(s.selfCleansingValue, 1.5);
    EXPECT_DOUBLE_EQ(s.minSlope, 0.003);
    EXPECT_EQ(s.alignment, PipeAlignment::Invert);
    // an option spelt with dashes wins over the file
    EXPECT_FALSE(setDesignValue(s, "max-fill-storm", "0.6").has_value());
    EXPECT_DOUBLE_EQ(s.maxFillStorm, 0.6);
    struct Bad {
        const char* line;
        NetworkRefusalCode code;
    };
    for (const Bad& bad : {Bad{"n = 1.5", NetworkRefusalCode::BadSetting},
                           Bad{"method = rational", NetworkRefusalCode::BadSetting},
                           Bad{"max_fill_storm = 0", NetworkRefusalCode::BadSetting},
                           Bad{"self_cleansing = 0.3", NetworkRefusalCode::BadSetting},
                           Bad{"rain = 3", NetworkRefusalCode::UnknownSetting}}) {
        std::istringstream in(std::string("[design]\n\n") + bad.line + "\n");
        DesignSettings t;
        const auto refusal = readDesignSettings(in, t);
        ASSERT_TRUE(refusal.has_value()) << bad.line;
        EXPECT_EQ(refusal->code, bad.code) << bad.line;
        EXPECT_EQ(refusal->lines, std::vector<long>{3}) << bad.line;
    }
}

} // namespace
