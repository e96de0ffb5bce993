#include "network/network_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "base/user_interface.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "catalogue/section_form.h"
#include "engine/uniform_flow.h"
#include "network/network_reader.h"

using namespace varenzo;

namespace {

const SectionCatalogue& delivered() {
    static const CatalogueState state = [] {
        CatalogueState s;
        s.ProgramDirectory = std::string(VARENZO_DATA_DIR) + "/";
        RecordingMessageSink messages;
        loadPipeTable(s, messages);
        loadPipeSeries(s, messages);
        return s;
    }();
    return state.SectionTables;
}

// Two branches, R1-R2 and R3-R4, into the trunk R5. The ground falls at least 4 ‰ along each
// reach and the pipes keep 1 m of cover at both ends: every reach follows the ground.
const char* const FiveReaches =
    "name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef,area_ha,runoff,"
    "inhabitants\n"
    "R1,M1,M2,150,100.0,99.0,auto,manning,0.011,0.4,0.6,300\n"
    "R2,M2,M5,200,99.0,98.0,auto,manning,0.011,0.3,0.5,200\n"
    "R3,M3,M4,120,100.5,99.2,auto,manning,0.011,0.2,0.7,150\n"
    "R4,M4,M5,180,99.2,98.0,auto,manning,0.011,0.5,0.4,400\n"
    "R5,M5,M6,250,98.0,97.0,auto,manning,0.011,0.6,0.55,500\n";

Network network(const std::string& csv, const std::string* manholes = nullptr) {
    std::istringstream in(csv);
    std::istringstream m(manholes ? *manholes : "");
    auto read = readNetwork(delivered(), in, manholes ? &m : nullptr);
    if (const auto* refusal = std::get_if<NetworkRefusal>(&read)) {
        ADD_FAILURE() << refusalText(*refusal);
        return {};
    }
    return std::get<Network>(std::move(read));
}

DesignedNetwork design(const Network& n, const DesignSettings& s) {
    auto designed = designNetwork(delivered(), n, s);
    if (const auto* refusal = std::get_if<NetworkRefusal>(&designed)) {
        ADD_FAILURE() << refusalText(*refusal);
        return {};
    }
    return std::get<DesignedNetwork>(std::move(designed));
}

std::size_t reachNamed(const Network& n, const std::string& name) {
    for (std::size_t r = 0; r < n.reaches.size(); ++r) {
        if (n.reaches[r].name == name) {
            return r;
        }
    }
    ADD_FAILURE() << "no reach " << name;
    return 0;
}

TEST(NetworkDesign, TheFiveReachesFlowsFollowTheCatchmentsAndTheRainfallCurveByHand) {
    const Network n = network(FiveReaches);
    DesignSettings s; // kinematic, a = 60 mm/h^n, n = 0.45, 8 min, combined, peak 3
    const DesignedNetwork d = design(n, s);
    ASSERT_EQ(d.reaches.size(), 5u);
    const auto& r5 = d.reaches[reachNamed(n, "R5")];
    // areas, weighted runoff and inhabitants upstream, summed by hand
    EXPECT_NEAR(r5.upstreamArea, 2.0, 1e-12);
    EXPECT_NEAR(r5.runoff, 1.06 / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(r5.inhabitants, 1550.0);
    EXPECT_NEAR(d.reaches[reachNamed(n, "R2")].upstreamArea, 0.7, 1e-12);
    EXPECT_NEAR(d.reaches[reachNamed(n, "R4")].runoff, (0.14 + 0.2) / 0.7, 1e-12);
    // sewage: 1550 inhabitants × 250 l/day × 0.8 = 3.5880 l/s mean, × 3 peak, × 0.5 minimum
    EXPECT_NEAR(r5.sewageMean, 3.587962963e-3, 1e-12);
    EXPECT_NEAR(r5.sewagePeak, 1.076388889e-2, 1e-11);
    EXPECT_NEAR(r5.sewageMin, 1.793981481e-3, 1e-12);
    // tc: 8 min of entry plus the travel at each reach's own uniform-flow velocity, down the
    // longer of the two branches; i = a·tc^(n-1) with tc in hours; Q = ΣφA·i/360 + peak sewage
    const auto travel = [&](const char* name) {
        const auto& r = d.reaches[reachNamed(n, name)];
        return n.reaches[reachNamed(n, name)].length / *r.velocity / 60.0;
    };
    const double arrival5 =
        std::max(8.0 + travel("R1") + travel("R2"), 8.0 + travel("R3") + travel("R4"));
    EXPECT_NEAR(r5.tc, arrival5 + travel("R5"), 1e-6);
    EXPECT_NEAR(r5.intensity, 60.0 * std::pow(r5.tc / 60.0, -0.55), 1e-9);
    EXPECT_NEAR(r5.storm, 1.06 * r5.intensity / 360.0, 1e-12);
    EXPECT_NEAR(r5.designFlow, r5.storm + r5.sewagePeak, 1e-12);
    for (std::size_t r = 0; r < 5; ++r) {
        // each velocity is the chosen pipe's at the design flow and the laid slope
        const auto& dr = d.reaches[r];
        const auto solved = solveDepth(dr.shape, n.reaches[r].roughness, dr.designFlow, dr.slope);
        ASSERT_TRUE(solved.solved) << n.reaches[r].name;
        EXPECT_NEAR(solved.solved->velocity, *dr.velocity, 1e-9);
        EXPECT_TRUE(dr.messages.empty() ||
                    dr.messages.front().code != ReachMessageCode::NotConverged);
    }
    // the tc iteration settles, and says in how many steps
    EXPECT_TRUE(d.converged);
    EXPECT_GE(d.iterations, 2);
    EXPECT_LT(d.iterations, MaxDesignIterations);
}

TEST(NetworkDesign, WithTcAtTheUpstreamEndAHeadReachTakesTheEntryTimeAlone) {
    const Network n = network(FiveReaches);
    DesignSettings s;
    s.tcAt = TcAt::Upstream;
    s.network = NetworkKind::Storm;
    const DesignedNetwork d = design(n, s);
    const auto& r1 = d.reaches[reachNamed(n, "R1")];
    EXPECT_DOUBLE_EQ(r1.tc, 8.0);
    EXPECT_NEAR(r1.intensity, 181.73348096738863, 1e-9); // 60·(8/60)^-0.55, by hand
    EXPECT_NEAR(r1.storm, 0.24 * 181.73348096738863 / 360.0, 1e-12);
    EXPECT_DOUBLE_EQ(r1.sewagePeak, 0.0); // a storm network carries no sewage
    // n_short takes over under one hour
    s.nShort = 0.3;
    EXPECT_NEAR(rainfallIntensity(s, 30.0), 60.0 * std::pow(0.5, -0.7), 1e-12);
    EXPECT_NEAR(rainfallIntensity(s, 90.0), 60.0 * std::pow(1.5, -0.55), 1e-12);
}

TEST(NetworkDesign, TheChosenPipesAreThoseABruteForceSearchOfTheSeriesFinds) {
    const Network n = network(FiveReaches);
    for (const double maxFill : {0.7, 0.5}) {
        DesignSettings s;
        s.maxFillStorm = maxFill;
        const DesignedNetwork d = design(n, s);
        std::map<std::size_t, double> diameter; // m, by reach
        for (const std::size_t r : n.order) {
            const auto& dr = d.reaches[r];
            // the slope follows the ground here, whatever the pipe
            const double groundSlope =
                (n.manholes[n.fromManhole[r]].ground - n.manholes[n.toManhole[r]].ground) /
                n.reaches[r].length;
            EXPECT_NEAR(dr.slope, groundSlope, 1e-12);
            double least = 0.0;
            for (std::size_t u = 0; u < n.reaches.size(); ++u) {
                if (n.toManhole[u] == n.fromManhole[r]) {
                    least = std::max(least, diameter.at(u));
                }
            }
            // every pipe of every series whose name holds "PVC", no smaller than upstream
            int best = 0;
            int bestFill = 0;
            for (int code = 1; code <= static_cast<int>(delivered().pipes.size()); ++code) {
                const PipeSection& pipe = *delivered().pipe(code);
                if (pipe.innerDiameter <= 0.0 ||
                    pipeSeriesName(delivered(), pipe).find("PVC") == std::string_view::npos ||
                    pipe.innerDiameter / 1000.0 < least) {
                    continue;
                }
                const auto solved =
                    solveDepth(SectionShape{SectionFamily::Pipe, CircleShape{pipe.innerDiameter}},
                               n.reaches[r].roughness, dr.designFlow, groundSlope);
                if (!solved.solved || solved.solved->depth / solved.solved->maxDepth > maxFill) {
                    continue;
                }
                const auto smaller = [&](int other) {
                    return other == 0 ||
                           pipe.innerDiameter < delivered().pipe(other)->innerDiameter;
                };
                if (smaller(bestFill)) {
                    bestFill = code;
                }
                if (solved.solved->velocity >= 0.5 && solved.solved->velocity <= 4.0 &&
                    smaller(best)) {
                    best = code;
                }
            }
            const int expected = best != 0 ? best : bestFill;
            ASSERT_NE(expected, 0) << n.reaches[r].name;
            EXPECT_DOUBLE_EQ(dr.height, delivered().pipe(expected)->innerDiameter / 1000.0)
                << n.reaches[r].name << " with fill " << maxFill;
            diameter[r] = dr.height;
        }
    }
}

TEST(NetworkDesign, TheReservoirMethodsStorageIterationSettlesOnTheFormula) {
    const Network n = network(FiveReaches);
    DesignSettings s;
    s.method = NetworkMethod::Reservoir;
    s.network = NetworkKind::Storm;
    const DesignedNetwork d = design(n, s);
    EXPECT_TRUE(d.converged);
    EXPECT_GE(d.iterations, 2);
    // w = (water in the pipes upstream at their filling + 40 m³/ha) / area, and
    // u = 2168·n·(φ·a)^(1/n) / w^(1/n - 1) l/(s·ha)
    double volume = 0.0;
    for (std::size_t r = 0; r < 5; ++r) {
        const auto& dr = d.reaches[r];
        const auto at = sectionAtDepth(dr.shape, *dr.depth);
        volume += at.area * n.reaches[r].length;
    }
    const auto& r5 = d.reaches[reachNamed(n, "R5")];
    EXPECT_NEAR(r5.specificStorage, (volume + 40.0 * 2.0) / 20000.0, 1e-9);
    const double u = 2168.0 * 0.45 * std::pow(0.53 * 0.060, 1.0 / 0.45) /
                     std::pow(r5.specificStorage, 1.0 / 0.45 - 1.0);
    EXPECT_NEAR(r5.udometric, u, 1e-9 * u);
    EXPECT_NEAR(r5.storm, u * 2.0 / 1000.0, 1e-12);
}

// The designed network written back with its pipes and inverts given.
std::string givenCsv(const Network& n, const DesignedNetwork& d, bool inverts) {
    std::string csv = "name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef,"
                      "area_ha,runoff,inhabitants,invert_up_m,invert_down_m\n";
    for (std::size_t r = 0; r < n.reaches.size(); ++r) {
        const NetworkReach& reach = n.reaches[r];
        std::ostringstream row;
        row.precision(17);
        row << reach.name << ',' << reach.from << ',' << reach.to << ',' << reach.length << ','
            << n.manholes[n.fromManhole[r]].ground << ',' << n.manholes[n.toManhole[r]].ground
            << ',' << d.reaches[r].section << ",manning,0.011," << reach.area << ',' << reach.runoff
            << ',' << reach.inhabitants << ',';
        if (inverts) {
            row << d.reaches[r].invertUp << ',' << d.reaches[r].invertDown;
        } else {
            row << ',';
        }
        csv += row.str() + '\n';
    }
    return csv;
}

TEST(NetworkDesign, GivenSectionsAndInvertsAreCheckedNotMovedWithTheSameResults) {
    const Network n = network(FiveReaches);
    const DesignSettings s;
    const DesignedNetwork sized = design(n, s);
    for (const bool inverts : {true, false}) {
        const Network given = network(givenCsv(n, sized, inverts));
        const DesignedNetwork checked = design(given, s);
        for (std::size_t r = 0; r < 5; ++r) {
            const auto& a = sized.reaches[r];
            const auto& b = checked.reaches[r];
            EXPECT_EQ(a.section, b.section);
            EXPECT_NEAR(a.invertUp, b.invertUp, 1e-9);
            EXPECT_NEAR(a.invertDown, b.invertDown, 1e-9);
            EXPECT_NEAR(a.designFlow, b.designFlow, 1e-9 * a.designFlow);
            EXPECT_NEAR(*a.fill, *b.fill, 1e-6);
            EXPECT_NEAR(a.tc, b.tc, 1e-6);
        }
    }
    // inverts given far too shallow stay where they are and are told
    std::string shallow = FiveReaches;
    shallow = "name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef,area_ha,"
              "runoff,inhabitants,invert_up_m,invert_down_m\n"
              "R1,M1,M2,150,100.0,99.0,circle-mm:400,manning,0.011,2.0,0.6,300,99.9,99.85\n";
    const Network one = network(shallow);
    const DesignedNetwork d = design(one, s);
    EXPECT_DOUBLE_EQ(d.reaches[0].invertUp, 99.9);
    EXPECT_DOUBLE_EQ(d.reaches[0].invertDown, 99.85);
    std::vector<ReachMessageCode> codes;
    for (const auto& m : d.reaches[0].messages) {
        codes.push_back(m.code);
    }
    EXPECT_NE(std::ranges::find(codes, ReachMessageCode::CoverBelow), codes.end());
    EXPECT_NE(std::ranges::find(codes, ReachMessageCode::SlopeBelow), codes.end());
}

TEST(NetworkDesign, AReachNoPipeCarriesIsToldWithItsFlowAndTheLargestCapacityAndTheRestGoesOn) {
    const std::string csv =
        "name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef,area_ha,runoff\n"
        "A,M1,M2,100,100.0,99.8,auto,manning,0.011,500,0.9\n"
        "B,M2,M3,100,99.8,99.6,circle-mm:300,manning,0.011,0,0\n";
    const Network n = network(csv);
    const DesignedNetwork d = design(n, DesignSettings{});
    ASSERT_FALSE(d.reaches[0].messages.empty());
    const ReachMessage& m = d.reaches[0].messages.front();
    EXPECT_EQ(m.code, ReachMessageCode::NotCarried);
    EXPECT_DOUBLE_EQ(m.value, d.reaches[0].designFlow);
    EXPECT_GT(m.value, m.limit);
    EXPECT_GT(m.limit, 0.0);
    // the given pipe below runs surcharged and says so
    EXPECT_EQ(d.reaches[1].messages.front().code, ReachMessageCode::Surcharged);
}

TEST(NetworkDesign, AGroundFallingFasterThanThePipeMayIsTakenByADropAtTheManhole) {
    // 10 m of fall over 100 m: at 10 % a small pipe would run faster than 2 m/s
    const std::string csv =
        "name,from,to,length_m,ground_up_m,ground_down_m,section,formula,coef,area_ha,runoff\n"
        "A,M1,M2,100,120.0,119.5,auto,manning,0.011,1,0.5\n"
        "B,M2,M3,100,119.5,109.5,auto,manning,0.011,1,0.5\n";
    const Network n = network(csv);
    DesignSettings s;
    s.maxVelocity = 2.0;
    s.maxDrop = 20.0;
    const DesignedNetwork d = design(n, s);
    const auto& b = d.reaches[1];
    EXPECT_LE(*b.velocity, 2.0 + 1e-9);
    EXPECT_GT(b.drop, 1.0);
    EXPECT_NEAR(b.coverDown, 1.0, 1e-9); // down at the least cover downstream
    EXPECT_NEAR(d.reaches[0].invertDown + d.reaches[0].height - b.height - b.drop, b.invertUp,
                1e-9);
    s.maxDrop = 1.0;
    const DesignedNetwork told = design(n, s);
    EXPECT_EQ(told.reaches[1].messages.back().code, ReachMessageCode::DropAbove);
}

} // namespace
