// The standard step along a line of reaches against an independent integration of the
// gradually varied flow equation, the jump against Bélanger's sequent depths, the surcharged
// pipe against the full pipe's friction slope.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/language.h"
#include "base/texts.h"
#include "engine/water_profile.h"

namespace varenzo {
namespace {

constexpr double G = 9.81;

// A rectangular channel `width` m wide (3 m high) under Manning's n.
ProfileReach channel(std::string name, double width, double length, double invertUp,
                     double invertDown, double flow, double n = 0.02) {
    ProfileReach r;
    r.name = std::move(name);
    r.shape = {SectionFamily::Rectangular, ChannelShape{100.0 * width, 300.0, 0.0}};
    r.roughness = {ResistanceFormula::Manning, n};
    r.length = length;
    r.invertUp = invertUp;
    r.invertDown = invertDown;
    r.flow = flow;
    return r;
}

// dy/dx = (S0 − Sf)/(1 − Fr²) in a wide rectangle under Manning, by fourth-order Runge–Kutta
// with steps of `h` m (negative: upstream), from depth y0 over `distance` m; the depth at every
// whole `every` m.
std::vector<double> integrate(double width, double n, double flow, double s0, double y0,
                              double distance, double h, double every) {
    const auto slope = [&](double y) {
        const double a = width * y;
        const double r = a / (width + 2.0 * y);
        const double sf = std::pow(flow * n / (a * std::pow(r, 2.0 / 3.0)), 2.0);
        const double fr2 = flow * flow * width / (G * a * a * a);
        return (s0 - sf) / (1.0 - fr2);
    };
    std::vector<double> out{y0};
    double y = y0;
    const int perOutput = static_cast<int>(std::lround(every / std::abs(h)));
    const int outputs = static_cast<int>(std::lround(distance / every));
    for (int k = 0; k < outputs; ++k) {
        for (int i = 0; i < perOutput; ++i) {
            const double k1 = slope(y);
            const double k2 = slope(y + h / 2.0 * k1);
            const double k3 = slope(y + h / 2.0 * k2);
            const double k4 = slope(y + h * k3);
            y += h / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
        }
        out.push_back(y);
    }
    return out;
}

WaterProfile profileOf(const std::vector<ProfileReach>& line, ProfileOptions options) {
    const ProfileResult result = computeWaterProfile(line, options);
    EXPECT_TRUE(result.refusal.empty()) << result.refusal;
    return result.profile.value_or(WaterProfile{});
}

ProfileControl level(double z) {
    return {ControlKind::Level, z};
}

// Where a depth series (one a step, from the downstream end) first comes within `band` of
// yn: the length of the curve, m, by linear interpolation.
double lengthToNormal(const std::vector<double>& depths, double step, double yn, double band) {
    for (std::size_t i = 1; i < depths.size(); ++i) {
        const double a = std::abs(depths[i - 1] - yn) - band;
        const double b = std::abs(depths[i] - yn) - band;
        if (a > 0.0 && b <= 0.0) {
            return step * (static_cast<double>(i) - 1.0 + a / (a - b));
        }
    }
    return -1.0;
}

// The profile's depths of one reach from its downstream end up, one a station.
std::vector<double> depthsUpstream(const WaterProfile& p, std::size_t reach) {
    std::vector<double> depths;
    for (auto s = p.stations.rbegin(); s != p.stations.rend(); ++s) {
        if (s->reach == reach) {
            depths.push_back(s->depth);
        }
    }
    return depths;
}

// A mild channel 5 m wide, 4000 m long at S0 = 0.001 with Q = 10 m³/s: yn ≈ 1.37 m, yc ≈ 0.74 m.
const std::vector<ProfileReach> Mild = {channel("mite", 5.0, 4000.0, 104.0, 100.0, 10.0)};

TEST(WaterProfile, BackwaterFollowsTheIntegratedM1AndReachesNormalDepth) {
    ProfileOptions options;
    options.downstream = level(102.5); // 2.5 m of water at the outlet
    options.step = 5.0;
    const WaterProfile p = profileOf(Mild, options);
    ASSERT_EQ(p.stations.size(), 801u);
    const double yn = p.reaches[0].normalDepth.value();
    EXPECT_GT(yn, 1.3);
    const std::vector<double> ours = depthsUpstream(p, 0);
    const std::vector<double> exact = integrate(5.0, 0.02, 10.0, 0.001, 2.5, 4000.0, -0.25, 5.0);
    ASSERT_EQ(ours.size(), exact.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        worst = std::max(worst, std::abs(ours[i] - exact[i]));
    }
    EXPECT_LT(worst, 0.003);
    EXPECT_EQ(p.stations.back().curve, ProfileCurve::M1);
    EXPECT_EQ(p.stations.back().regime, FlowRegime::Subcritical);
    // the length of the backwater to within 1 cm of normal depth
    const double ourLength = lengthToNormal(ours, 5.0, yn, 0.01);
    const double exactLength = lengthToNormal(exact, 5.0, yn, 0.01);
    EXPECT_GT(exactLength, 1000.0);
    EXPECT_NEAR(ourLength, exactLength, 0.005 * exactLength);
    EXPECT_EQ(p.reaches[0].profile, "N+M1");
}

TEST(WaterProfile, MildChannelDrawsDownToCriticalDepthAtAFreeOverfall) {
    ProfileOptions options;
    options.downstream = level(100.2); // far below critical depth: the water falls free
    const WaterProfile p = profileOf(Mild, options);
    const double yc = std::cbrt(std::pow(10.0 / 5.0, 2.0) / G);
    EXPECT_NEAR(p.reaches[0].criticalDepth, yc, 1e-9);
    EXPECT_NEAR(p.stations.back().depth, yc, 1e-6);
    EXPECT_EQ(p.stations.back().curve, ProfileCurve::M2);
    for (std::size_t i = 1; i < p.stations.size(); ++i) {
        EXPECT_LE(p.stations[i].depth, p.stations[i - 1].depth + 1e-9) << i;
    }
    EXPECT_NEAR(p.stations.front().depth, p.reaches[0].normalDepth.value(), 0.002);
    EXPECT_EQ(p.reaches[0].profile, "N+M2");
}

// A steep channel at S0 = 0.02: yn ≈ 0.47 m below yc ≈ 0.74 m.
const std::vector<ProfileReach> Steep = {channel("ripido", 5.0, 400.0, 108.0, 100.0, 10.0)};

TEST(WaterProfile, SteepChannelFallsFromCriticalDepthUpstreamOnAnS2) {
    ProfileOptions options;
    options.step = 5.0;
    const WaterProfile p = profileOf(Steep, options);
    const double yc = p.reaches[0].criticalDepth;
    const double yn = p.reaches[0].normalDepth.value();
    ASSERT_LT(yn, yc);
    EXPECT_NEAR(p.stations.front().depth, yc, 1e-9);
    EXPECT_EQ(p.stations[1].curve, ProfileCurve::S2);
    EXPECT_EQ(p.stations[1].regime, FlowRegime::Supercritical);
    // downstream of the first step, against the integration from the same depth
    const std::vector<double> exact =
        integrate(5.0, 0.02, 10.0, 0.02, p.stations[1].depth, 395.0, 0.25, 5.0);
    for (std::size_t i = 1; i < p.stations.size(); ++i) {
        EXPECT_NEAR(p.stations[i].depth, exact[i - 1], 0.003) << p.stations[i].chainage;
    }
    EXPECT_NEAR(p.stations.back().depth, yn, 0.002);
    EXPECT_TRUE(p.jumps.empty());
}

// Bélanger's sequent depth in a rectangle.
double belanger(double y1, double q) {
    const double fr2 = q * q / (G * y1 * y1 * y1);
    return y1 / 2.0 * (std::sqrt(1.0 + 8.0 * fr2) - 1.0);
}

// S0 = 0.05 (yn ≈ 0.38 m, its sequent depth ≈ 1.3 m) into S0 = 0.002 (yn ≈ 1.08 m).
const std::vector<ProfileReach> SteepIntoMild = {channel("ripido", 5.0, 200.0, 112.0, 102.0, 10.0),
                                                 channel("mite", 5.0, 1000.0, 102.0, 100.0, 10.0)};

TEST(WaterProfile, SteepIntoMildJumpsWhereTheSpecificForcesMeet) {
    const WaterProfile p = profileOf(SteepIntoMild, {});
    ASSERT_EQ(p.jumps.size(), 1u);
    const HydraulicJump& jump = p.jumps[0];
    const double yc = p.reaches[1].criticalDepth;
    EXPECT_LT(jump.depthBefore, yc);
    EXPECT_GT(jump.depthAfter, yc);
    EXPECT_NEAR(jump.depthAfter, belanger(jump.depthBefore, 2.0), 1e-6);
    // the jump stands on the mild reach, after an M3 from the steep reach's S2
    EXPECT_EQ(jump.reach, 1u);
    EXPECT_GT(jump.chainage, 200.0);
    EXPECT_LT(jump.chainage, 1200.0);
    // and its sequent depth is the subcritical water there (within the step's reach of it)
    std::size_t at = 0;
    while (p.stations[at].chainage < jump.chainage || p.stations[at].depth < yc) {
        ++at;
    }
    EXPECT_NEAR(p.stations[at].depth, jump.depthAfter, 1e-9);
    EXPECT_NEAR(p.stations[at + 1].depth, jump.depthAfter, 0.001);
    EXPECT_EQ(p.stations[at - 1].depth, jump.depthBefore);
    EXPECT_EQ(p.stations[at - 1].curve, ProfileCurve::M3);
    EXPECT_TRUE(p.reaches[0].profile.starts_with("S2")) << p.reaches[0].profile;
    EXPECT_EQ(p.reaches[1].profile, "M3+N");
}

// An independent profile of a line of rectangular reaches of one width under Manning, inverts
// continuous and no losses: dy/dx = (S0 − Sf)/(1 − Fr²) by fourth-order Runge–Kutta on a grid of
// `h` m, supercritical water down from `upstreamDepth`, subcritical water up from
// `downstreamDepth` until it nears critical depth, and the jump on the grid where the specific
// force of the subcritical water first passes that of the supercritical water, interpolated.
struct OracleProfile {
    std::vector<double> x, fast, slow; // slow: NaN where no subcritical water reaches
    double jump = -1.0;                // chainage, m; -1 without a jump
    double depthBefore = 0.0;
    double depthAfter = 0.0;
    double depthAt(double at) const {
        const auto i = static_cast<std::size_t>(std::lround(at / (x[1] - x[0])));
        return at < jump || std::isnan(slow[i]) ? fast[i] : slow[i];
    }
};
OracleProfile oracle(const std::vector<ProfileReach>& line, double upstreamDepth,
                     double downstreamDepth, double h) {
    const double width = std::get<ChannelShape>(line[0].shape.dimensions).width / 100.0;
    const double flow = line[0].flow;
    const double yc = std::cbrt(flow * flow / (G * width * width));
    std::vector<double> ends{0.0};
    for (const ProfileReach& r : line) {
        ends.push_back(ends.back() + r.length);
    }
    const auto reachAt = [&](double x, bool upstreamSide) {
        std::size_t i = 0;
        while (i + 1 < line.size() && (upstreamSide ? x > ends[i + 1] : x >= ends[i + 1])) {
            ++i;
        }
        return line[i];
    };
    const auto slope = [&](const ProfileReach& r, double y) {
        const double s0 = (r.invertUp - r.invertDown) / r.length;
        const double a = width * y;
        const double rh = a / (width + 2.0 * y);
        const double n = r.roughness.coefficient;
        const double sf = std::pow(flow * n / (a * std::pow(rh, 2.0 / 3.0)), 2.0);
        const double fr2 = flow * flow * width / (G * a * a * a);
        return (s0 - sf) / (1.0 - fr2);
    };
    const auto rk4 = [&](const ProfileReach& r, double y, double dx) {
        const double k1 = slope(r, y);
        const double k2 = slope(r, y + dx / 2.0 * k1);
        const double k3 = slope(r, y + dx / 2.0 * k2);
        const double k4 = slope(r, y + dx * k3);
        return y + dx / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
    };
    const auto force = [&](double y) {
        return flow * flow / (G * width * y) + width * y * y / 2.0;
    };
    OracleProfile o;
    const auto count = static_cast<std::size_t>(std::lround(ends.back() / h));
    for (std::size_t i = 0; i <= count; ++i) {
        o.x.push_back(h * static_cast<double>(i));
    }
    o.fast.assign(count + 1, upstreamDepth);
    o.slow.assign(count + 1, std::nan(""));
    for (std::size_t i = 1; i <= count; ++i) {
        o.fast[i] = rk4(reachAt(o.x[i - 1], false), o.fast[i - 1], h);
    }
    o.slow[count] = std::max(downstreamDepth, 1.001 * yc); // a step off the singular point
    for (std::size_t i = count; i-- > 0;) {
        const double y = rk4(reachAt(o.x[i + 1], true), o.slow[i + 1], -h);
        if (!(y > 1.002 * yc)) {
            break;
        }
        o.slow[i] = y;
    }
    for (std::size_t i = 1; i <= count; ++i) {
        if (std::isnan(o.slow[i]) || force(o.slow[i]) <= force(o.fast[i])) {
            continue;
        }
        const double a =
            std::isnan(o.slow[i - 1]) ? -1.0 : force(o.slow[i - 1]) - force(o.fast[i - 1]);
        const double b = force(o.slow[i]) - force(o.fast[i]);
        const double t = a < 0.0 ? -a / (b - a) : 0.0;
        o.jump = o.x[i - 1] + t * h;
        o.depthBefore = o.fast[i - 1] + t * (o.fast[i] - o.fast[i - 1]);
        const double q = flow / width;
        const double fr2 = q * q / (G * std::pow(o.depthBefore, 3.0));
        o.depthAfter = o.depthBefore / 2.0 * (std::sqrt(1.0 + 8.0 * fr2) - 1.0);
        break;
    }
    return o;
}

// The jump and the depths do not depend on the step: a steep reach drowned by the mild one
// below (the jump on the steep reach, an S1 after it), a steep reach into a mild one whose
// water stands low (the jump on the mild reach after an M3), the same with critical depth at
// the outlet, each against the independent integration for steps of 1 to 100 m.
TEST(WaterProfile, TheJumpAndTheDepthsFollowTheIntegrationWhateverTheStep) {
    // S0 = 0.02 (yn 0.47 m, its sequent depth 1.10 m) into S0 = 0.001 (yn 1.37 m)
    const std::vector<ProfileReach> drowned = {channel("ripido", 5.0, 200.0, 104.2, 100.2, 10.0),
                                               channel("mite", 5.0, 300.0, 100.2, 99.9, 10.0)};
    const double yc = std::cbrt(4.0 / G);
    const struct {
        const char* what;
        std::vector<ProfileReach> line;
        double upstreamDepth;
        std::optional<double> outletDepth; // none: critical depth
    } cases[] = {
        {"S1 on the steep reach", drowned, 0.6, 1.6},
        {"M3 on the mild reach", SteepIntoMild, 0.6, 1.08},
        {"M3 into an M2",
         {channel("ripido", 5.0, 100.0, 105.0, 100.0, 10.0),
          channel("mite", 5.0, 200.0, 100.0, 99.6, 10.0)},
         0.5,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const double outlet = c.outletDepth.value_or(yc);
        const OracleProfile exact = oracle(c.line, c.upstreamDepth, outlet, 0.01);
        ASSERT_GT(exact.jump, 0.0) << c.what;
        for (const double step : {1.0, 5.0, 10.0, 25.0, 50.0, 100.0}) {
            ProfileOptions options;
            options.step = step;
            options.upstream = level(c.line.front().invertUp + c.upstreamDepth);
            options.downstream = c.outletDepth ? level(c.line.back().invertDown + outlet)
                                               : ProfileControl{ControlKind::Critical, 0.0};
            const WaterProfile p = profileOf(c.line, options);
            const std::string where = std::string(c.what) + ", step " + std::to_string(step);
            ASSERT_EQ(p.jumps.size(), 1u) << where;
            const HydraulicJump& jump = p.jumps[0];
            EXPECT_NEAR(jump.chainage, exact.jump, 0.5) << where;
            EXPECT_NEAR(jump.depthBefore, exact.depthBefore, 0.002) << where;
            EXPECT_NEAR(jump.depthAfter, exact.depthAfter, 0.002) << where;
            double lastEnergy = std::numeric_limits<double>::infinity();
            for (const ProfileStation& s : p.stations) {
                EXPECT_LE(s.energy, lastEnergy + 1e-9) << where << " at " << s.chainage;
                lastEnergy = s.energy;
                if (std::abs(s.chainage - exact.jump) > 1.0) {
                    EXPECT_NEAR(s.depth, exact.depthAt(s.chainage), 0.002)
                        << where << " at " << s.chainage;
                }
            }
        }
    }
}

// A steep trapezoid into a wide rectangle with the loss of a velocity head at the manhole: the
// supercritical inflow cannot stand against the water below, so the jump stands at the manhole
// in the trapezoid, from the inflow to its sequent depth there (equal specific forces, worked
// out here for the trapezoid with 45° sides: A = (b + y)y, A·ȳ = b y²/2 + y³/3), and the energy
// never rises along the flow, whatever the step.
TEST(WaterProfile, AJumpAgainstAManholeStandsUpstreamOfItWithItsSequentDepths) {
    ProfileReach trapezoid = channel("R1", 1.58, 200.0, 100.0, 96.0, 7.4, 0.016);
    trapezoid.shape = {SectionFamily::Trapezoidal, ChannelShape{158.0, 156.0, 45.0}};
    ProfileReach rectangle = channel("R2", 4.73, 200.0, 96.0, 95.9, 7.4, 0.016);
    rectangle.shape = {SectionFamily::Rectangular, ChannelShape{473.0, 280.0, 0.0}};
    rectangle.lossCoefficient = 1.0;
    const auto force = [](double y) {
        const double area = (1.58 + y) * y;
        return 7.4 * 7.4 / (G * area) + 1.58 * y * y / 2.0 + y * y * y / 3.0;
    };
    for (const double step : {1.0, 10.0, 50.0, 200.0}) {
        ProfileOptions options;
        options.step = step;
        const WaterProfile p = profileOf({trapezoid, rectangle}, options);
        ASSERT_EQ(p.jumps.size(), 1u) << step;
        const HydraulicJump& jump = p.jumps[0];
        EXPECT_EQ(jump.reach, 0u);
        EXPECT_NEAR(jump.chainage, 200.0, 1e-9);
        EXPECT_NEAR(jump.depthBefore, p.reaches[0].normalDepth.value(), 0.002);
        EXPECT_NEAR(force(jump.depthAfter), force(jump.depthBefore), 1e-4 * force(jump.depthBefore));
        // the stations at the jump are its two depths, then the water of the rectangle
        std::size_t at = 0;
        while (p.stations[at].reach == 0 && p.stations[at].depth != jump.depthAfter) {
            ++at;
        }
        ASSERT_LT(at + 1, p.stations.size());
        EXPECT_EQ(p.stations[at - 1].depth, jump.depthBefore);
        EXPECT_EQ(p.stations[at].reach, 0u);
        EXPECT_EQ(p.stations[at + 1].reach, 1u);
        EXPECT_LE(p.stations[at + 1].depth, jump.depthAfter);
        EXPECT_GT(p.stations[at + 1].depth, p.reaches[1].criticalDepth);
        for (std::size_t i = 1; i < p.stations.size(); ++i) {
            EXPECT_LE(p.stations[i].energy, p.stations[i - 1].energy + 1e-9)
                << step << " at " << p.stations[i].chainage;
        }
    }
}

// A DN 500 concrete sewer at S0 = 0.01 carrying 0.15 m³/s with the outlet 1.5 m deep: the
// grade line falls at 0.0016, so that the pipe runs free again 120 m upstream.
std::vector<ProfileReach> surchargedPipe() {
    ProfileReach r;
    r.name = "fogna";
    r.shape = {SectionFamily::Pipe, CircleShape{500.0}};
    r.roughness = {ResistanceFormula::Manning, 0.013};
    r.length = 300.0;
    r.invertUp = 103.0;
    r.invertDown = 100.0;
    r.flow = 0.15;
    r.groundUp = 105.0;
    r.groundDown = 101.2;
    return {r};
}

TEST(WaterProfile, SurchargedPipeGradeLineFallsAtTheFullPipeFrictionSlope) {
    ProfileOptions options;
    options.downstream = level(101.5);
    const WaterProfile p = profileOf(surchargedPipe(), options);
    const double area = std::numbers::pi * 0.25 * 0.25;
    const double fullSlope = std::pow(0.15 * 0.013 / (area * std::pow(0.125, 2.0 / 3.0)), 2.0);
    int surcharged = 0;
    for (std::size_t i = 1; i < p.stations.size(); ++i) {
        const ProfileStation& a = p.stations[i - 1];
        const ProfileStation& b = p.stations[i];
        if (a.surcharge > 0.0 && b.surcharge > 0.0) {
            ++surcharged;
            EXPECT_NEAR((a.level - b.level) / (b.chainage - a.chainage), fullSlope, 1e-12);
            EXPECT_FALSE(b.froude.has_value());
            EXPECT_NEAR(b.surcharge, b.depth - 0.5, 1e-12);
            EXPECT_NEAR(b.velocity, 0.15 / area, 1e-12);
        }
    }
    EXPECT_GT(surcharged, 5);
    const ProfileStation& outlet = p.stations.back();
    EXPECT_NEAR(outlet.surcharge, 1.0, 1e-12);
    EXPECT_TRUE(outlet.closed);
    EXPECT_EQ(outlet.fill, 1.0);
    EXPECT_TRUE(outlet.flooding); // 1.5 m of water under 1.2 m of ground
    EXPECT_FALSE(p.stations.front().flooding);
    EXPECT_EQ(p.stations.front().surcharge, 0.0); // the upstream end runs free
}

// Halving the step moves no depth by more than a millimetre (the two sides of a jump apart).
TEST(WaterProfile, HalvingTheStepMovesNoDepthByAMillimetre) {
    ProfileOptions backwater;
    backwater.downstream = level(102.5);
    ProfileOptions overfall;
    overfall.downstream = level(100.2);
    ProfileOptions surcharge;
    surcharge.downstream = level(101.5);
    const struct {
        std::vector<ProfileReach> line;
        ProfileOptions options;
        double step;
    } cases[] = {{Mild, backwater, 10.0},
                 {Mild, overfall, 10.0},
                 {Steep, {}, 5.0},
                 {SteepIntoMild, {}, 10.0},
                 {surchargedPipe(), surcharge, 5.0}};
    for (const auto& c : cases) {
        ProfileOptions coarse = c.options;
        coarse.step = c.step;
        ProfileOptions fine = c.options;
        fine.step = c.step / 2.0;
        const WaterProfile a = profileOf(c.line, coarse);
        const WaterProfile b = profileOf(c.line, fine);
        ASSERT_EQ(a.jumps.size(), b.jumps.size());
        for (std::size_t i = 0; i < a.jumps.size(); ++i) {
            EXPECT_NEAR(a.jumps[i].chainage, b.jumps[i].chainage, c.step);
        }
        const auto nearJump = [&](double x) {
            for (const auto& j : a.jumps) {
                if (std::abs(x - j.chainage) <= 2.0 * c.step) {
                    return true;
                }
            }
            return false;
        };
        std::size_t k = 0;
        for (const ProfileStation& s : a.stations) {
            while (k < b.stations.size() &&
                   (b.stations[k].chainage < s.chainage - 1e-9 || b.stations[k].reach < s.reach)) {
                ++k;
            }
            ASSERT_LT(k, b.stations.size());
            if (!nearJump(s.chainage)) {
                EXPECT_NEAR(s.depth, b.stations[k].depth, 0.001)
                    << c.line[0].name << " at " << s.chainage;
            }
        }
    }
}

TEST(WaterProfile, DropsFallFreeAndJunctionsLoseTheirLocalLoss) {
    // a drop of 1 m at the manhole, the water below it low: critical depth at the brink
    std::vector<ProfileReach> line = {channel("alto", 5.0, 1000.0, 102.5, 102.0, 10.0),
                                      channel("basso", 5.0, 1000.0, 101.0, 100.5, 10.0)};
    WaterProfile p = profileOf(line, {});
    std::size_t brink = 0;
    while (p.stations[brink + 1].reach == 0) {
        ++brink;
    }
    EXPECT_NEAR(p.stations[brink].depth, p.reaches[0].criticalDepth, 1e-9);
    EXPECT_NEAR(p.stations[brink + 1].depth, p.reaches[1].normalDepth.value(), 1e-3);
    EXPECT_TRUE(p.jumps.empty());

    // no drop, a loss of half a velocity head into the second reach (which carries more)
    line = {channel("primo", 5.0, 500.0, 101.0, 100.75, 10.0),
            channel("secondo", 5.0, 500.0, 100.75, 100.5, 12.0)};
    line[1].lossCoefficient = 0.5;
    p = profileOf(line, {});
    const auto junction = std::find_if(p.stations.begin(), p.stations.end(),
                                       [](const ProfileStation& s) { return s.reach == 1; });
    const ProfileStation& up = *(junction - 1);
    const ProfileStation& down = *junction;
    EXPECT_EQ(up.chainage, down.chainage);
    EXPECT_NEAR(up.energy - down.energy, 0.5 * down.velocity * down.velocity / (2.0 * G), 1e-9);
    EXPECT_GT(up.energy - down.energy, 0.01);
}

TEST(WaterProfile, RefusesWhatNoWaterSurfaceAnswers) {
    std::vector<ProfileReach> tooSmall = surchargedPipe();
    tooSmall[0].flow = 1.0;
    std::vector<ProfileReach> adverse = {channel("salita", 5.0, 100.0, 100.0, 100.5, 10.0)};
    std::vector<ProfileReach> noLength = Mild;
    noLength[0].length = 0.0;
    ProfileOptions belowInvert;
    belowInvert.downstream = level(99.0);
    ProfileOptions upstreamCritical;
    upstreamCritical.upstream = ProfileControl{ControlKind::Critical, 0.0};
    ProfileOptions nanometre;
    nanometre.step = 1e-9;
    std::vector<ProfileReach> endless = Mild;
    endless[0].length = 1e11;
    std::vector<ProfileReach> farthest = Mild;
    farthest[0].length = 1e300;
    const struct {
        std::vector<ProfileReach> line;
        ProfileOptions options;
        std::string italian;
        std::string english;
    } cases[] = {
        {tooSmall,
         {},
         "tratto fogna: La sezione consente una portata max di:",
         "reach fogna: The section carries a flow of at most:"},
        {Mild, belowInvert, "livello di valle sotto lo scorrimento dell'ultimo tratto: 99 < 100",
         "downstream level below the last reach's invert: 99 < 100"},
        {adverse, upstreamCritical, "tratto salita: corrente veloce in contropendenza",
         "reach salita: supercritical flow on an adverse slope"},
        {noLength, {}, "tratto mite: lunghezza non positiva!", "reach mite: length not positive!"},
        {{}, {}, "la linea non ha tratti!", "the line has no reaches!"},
        // more steps than an int counts
        {Mild, nanometre, "troppi passi di calcolo", "too many computation steps"},
        {endless, {}, "troppi passi di calcolo", "too many computation steps"},
        {farthest, {}, "troppi passi di calcolo", "too many computation steps"},
    };
    for (const auto& c : cases) {
        for (const Language language : {Language::Italian, Language::English}) {
            setLanguage(language);
            const ProfileResult r = computeWaterProfile(c.line, c.options);
            EXPECT_FALSE(r.profile.has_value());
            EXPECT_TRUE(
                r.refusal.starts_with(language == Language::Italian ? c.italian : c.english))
                << r.refusal;
        }
    }
    setLanguage(Language::Italian);
    // the largest flow is named: a little above the full pipe's, 0.378 m³/s
    const ProfileResult r = computeWaterProfile(tooSmall, {});
    const double named = std::stod(r.refusal.substr(r.refusal.rfind(' ')));
    EXPECT_GT(named, 0.378);
    EXPECT_LT(named, 1.1 * 0.378);
}

} // namespace
} // namespace varenzo
