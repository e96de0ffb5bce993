#include "network/network_design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/hydraulic_details.h"
#include "engine/uniform_flow.h"
#include "engine/water.h"
#include "engine/water_profile.h"

namespace varenzo {

namespace {

constexpr double SecondsPerDay = 86400.0;
// Relative change of tc (or w) below which the iteration has settled.
constexpr double SettledChange = 1e-9;
// Up to about 0.94 D a pipe's flow rises with the depth: under a fill limit below this, a pipe
// that carries less than the flow filled to the limit runs fuller than it.
constexpr double RisingFillLimit = 0.9;
// The travel velocity a reach's first iteration takes, before its own is known, m/s.
constexpr double FirstVelocity = 1.0;

// Where a reach lies: its inverts, slope and the drop at its upstream manhole.
struct Laying {
    double invertUp = 0.0;
    double invertDown = 0.0;
    double slope = 0.0;
    double drop = 0.0;
};

// A section at a flow: the solved state, or the section's capacity at its slope when the flow
// is beyond it.
struct AtFlow {
    std::optional<SolvedState> solved;
    double capacity = 0.0; // m³/s
};

class Designer {
  public:
    Designer(const SectionCatalogue& tables, const Network& network, const DesignSettings& s)
        : tables_(tables), network_(network), s_(s), pipes_(seriesPipeCodes(tables, s.series)),
          upstream_(network.reaches.size()), travelEnd_(network.reaches.size(), 0.0),
          volume_(network.reaches.size(), 0.0) {
        // the reaches into a reach's upstream manhole
        std::vector<std::vector<std::size_t>> into(network.manholes.size());
        for (std::size_t r = 0; r < network.reaches.size(); ++r) {
            into[network.toManhole[r]].push_back(r);
        }
        for (std::size_t r = 0; r < network.reaches.size(); ++r) {
            upstream_[r] = into[network.fromManhole[r]];
        }
        result_.reaches.resize(network.reaches.size());
    }

    DesignedNetwork run() {
        for (const std::size_t r : network_.order) {
            designReach(r);
        }
        placeManholes();
        return std::move(result_);
    }

  private:
    const SectionCatalogue& tables_;
    const Network& network_;
    const DesignSettings& s_;
    std::vector<int> pipes_;
    std::vector<std::vector<std::size_t>> upstream_;
    std::vector<double> travelEnd_; // min from the farthest entry to the reach's downstream end
    std::vector<double> volume_;    // m³ of water in the reach and all upstream at design flow
    DesignedNetwork result_;

    AtFlow atFlow(const SectionShape& shape, Roughness roughness, double flow, double slope) const {
        AtFlow at;
        if (!(slope >= SlopeLow && slope <= SlopeHigh) || !(flow > 0.0)) {
            return at;
        }
        ProblemResult solved = solveDepth(shape, roughness, flow, slope);
        if (solved.solved) {
            at.solved = std::move(solved.solved);
        } else {
            at.capacity = solved.flowBound ? solved.flowBound->flow
                                           : largestFlow(shape, roughness, slope).flow;
        }
        return at;
    }

    // The laying of reach r with a section `height` m high; `slopeCap` the steepest slope it may
    // take (a drop at its upstream manhole makes up the rest of the ground's fall).
    Laying lay(std::size_t r, double height, std::optional<double> slopeCap = {}) const {
        const NetworkReach& reach = network_.reaches[r];
        const double groundUp = network_.manholes[network_.fromManhole[r]].ground;
        const double groundDown = network_.manholes[network_.toManhole[r]].ground;
        double aligned = std::numeric_limits<double>::infinity();
        for (const std::size_t u : upstream_[r]) {
            const DesignedReach& up = result_.reaches[u];
            aligned = std::min(aligned, s_.alignment == PipeAlignment::Crown
                                            ? up.invertDown + up.height - height
                                            : up.invertDown);
        }
        Laying l;
        if (reach.invertUp) {
            l.invertUp = *reach.invertUp;
            l.invertDown = *reach.invertDown;
        } else {
            const double natural = std::min(groundUp - s_.minCover - height, aligned);
            l.invertDown =
                std::min(natural - s_.minSlope * reach.length, groundDown - s_.minCover - height);
            l.invertUp = natural;
            if (slopeCap && (l.invertUp - l.invertDown) / reach.length > *slopeCap) {
                l.invertUp = l.invertDown + *slopeCap * reach.length;
            }
        }
        l.slope = (l.invertUp - l.invertDown) / reach.length;
        l.drop = std::isfinite(aligned) ? std::max(0.0, aligned - l.invertUp) : 0.0;
        return l;
    }

    // The slope below `slope` at which `shape` carries `flow` at `velocity`, or nothing when
    // even the least slope is faster.
    std::optional<double> slopeAtVelocity(const SectionShape& shape, Roughness roughness,
                                          double flow, double slope, double velocity) const {
        double low = s_.minSlope;
        double high = slope;
        const auto fast = [&](double j) {
            const AtFlow at = atFlow(shape, roughness, flow, j);
            return at.solved && at.solved->velocity > velocity;
        };
        if (fast(low)) {
            return std::nullopt;
        }
        // on the logarithm of the slope: the velocity goes about as J^0.3
        for (int i = 0; i < 60 && high / low > 1.0 + 1e-12; ++i) {
            const double mid = std::sqrt(low * high);
            (fast(mid) ? high : low) = mid;
        }
        return low;
    }

    // One try of a section for reach r at `flow`: laid, limited to the largest velocity.
    struct Trial {
        SectionShape shape;
        std::string section;
        std::string name;
        double height = 0.0;
        Laying laying;
        AtFlow at;
        bool overfilled = false;
    };

    // `quick`: a pipe that carries less than the flow filled to the limit (below the crest of
    // its flow curve) is refused without a solve, and `overfilled` says so.
    Trial trySection(std::size_t r, const SectionShape& shape, double flow,
                     bool quick = false) const {
        const NetworkReach& reach = network_.reaches[r];
        Trial t;
        t.shape = shape;
        t.height = fullSection(shape).maxDepth;
        t.laying = lay(r, t.height);
        if (quick && shape.family == SectionFamily::Pipe && s_.maxFill() <= RisingFillLimit &&
            t.laying.slope >= SlopeLow && t.laying.slope <= SlopeHigh &&
            flowThrough(sectionAtDepth(shape, s_.maxFill() * t.height), reach.roughness,
                        t.laying.slope) < flow) {
            t.overfilled = true;
            return t;
        }
        t.at = atFlow(shape, reach.roughness, flow, t.laying.slope);
        if (!reach.invertUp && t.at.solved && t.at.solved->velocity > s_.maxVelocity) {
            if (const auto cap =
                    slopeAtVelocity(shape, reach.roughness, flow, t.laying.slope, s_.maxVelocity)) {
                t.laying = lay(r, t.height, *cap);
                t.at = atFlow(shape, reach.roughness, flow, t.laying.slope);
            }
        }
        return t;
    }

    bool fits(const Trial& t) const {
        if (!t.at.solved) {
            return false;
        }
        const SolvedState& st = *t.at.solved;
        return st.depth / st.maxDepth <= s_.maxFill() && st.velocity >= s_.minVelocity &&
               st.velocity <= s_.maxVelocity;
    }
    bool fillFits(const Trial& t) const {
        return t.at.solved && t.at.solved->depth / t.at.solved->maxDepth <= s_.maxFill();
    }

    // The section of reach r at `flow`: as given, or the smallest of the series that fits,
    // never smaller than a reach upstream.
    Trial chooseSection(std::size_t r, double flow, double upstreamHeight) const {
        const NetworkReach& reach = network_.reaches[r];
        if (reach.shape) {
            Trial t = trySection(r, *reach.shape, flow);
            t.section = reach.section;
            t.name = reach.section;
            return t;
        }
        std::optional<Trial> fallback;
        Trial last;
        for (const int code : pipes_) {
            const PipeSection& pipe = *tables_.pipe(code);
            const double diameter = pipe.innerDiameter / 1000.0;
            if (diameter < upstreamHeight * (1.0 - 1e-12)) {
                continue;
            }
            last = trySection(r, SectionShape{SectionFamily::Pipe, CircleShape{pipe.innerDiameter}},
                              flow, true);
            last.section = "pipe:" + std::to_string(code);
            last.name = pipe.name;
            if (fits(last)) {
                return last;
            }
            if (!fallback && fillFits(last)) {
                fallback = last;
            }
        }
        if (fallback) {
            return *fallback;
        }
        if (last.overfilled) { // its capacity is told: solve it after all
            const std::string section = last.section;
            const std::string name = last.name;
            last = trySection(r, last.shape, flow);
            last.section = section;
            last.name = name;
        }
        return last;
    }

    void designReach(std::size_t r) {
        const NetworkReach& reach = network_.reaches[r];
        DesignedReach& d = result_.reaches[r];
        double phiArea = reach.runoff * reach.area;
        d.upstreamArea = reach.area;
        d.inhabitants = reach.inhabitants;
        d.upstreamLength = reach.length;
        d.inflow = reach.inflow;
        double arrival = 0.0;
        double upstreamVolume = 0.0;
        double upstreamHeight = 0.0;
        for (const std::size_t u : upstream_[r]) {
            const DesignedReach& up = result_.reaches[u];
            d.upstreamArea += up.upstreamArea;
            phiArea += up.runoff * up.upstreamArea;
            d.inhabitants += up.inhabitants;
            d.upstreamLength += up.upstreamLength;
            d.inflow += up.inflow;
            arrival = std::max(arrival, travelEnd_[u]);
            upstreamVolume += volume_[u];
            upstreamHeight = std::max(upstreamHeight, up.height);
        }
        if (upstream_[r].empty()) {
            arrival = s_.entryTime;
        }
        d.runoff = d.upstreamArea > 0.0 ? phiArea / d.upstreamArea : 0.0;
        const bool sewage = s_.network != NetworkKind::Storm;
        const bool storm = s_.network != NetworkKind::Sewage;
        const double infiltration = s_.infiltration * d.upstreamLength / 1000.0 / 1000.0;
        if (sewage) {
            d.sewageMean =
                d.inhabitants * s_.allocation * s_.returnCoefficient / SecondsPerDay / 1000.0;
            const double peak =
                s_.peakCoefficient ? *s_.peakCoefficient : harmonPeakFactor(d.inhabitants);
            d.sewagePeak = d.sewageMean * peak + infiltration;
            d.sewageMin = d.sewageMean * s_.minimumCoefficient + infiltration;
        }
        d.minFlow = d.sewageMin + d.inflow;

        // the first guess: the velocity of the largest flow upstream, which the reach's own
        // is seldom far from
        double velocity = FirstVelocity;
        double largestUpstream = 0.0;
        for (const std::size_t u : upstream_[r]) {
            const DesignedReach& up = result_.reaches[u];
            if (up.velocity && up.designFlow > largestUpstream) {
                largestUpstream = up.designFlow;
                velocity = *up.velocity;
            }
        }
        double ownVolume = 0.0;
        double previous = -1.0; // tc or w of the last iteration
        std::string previousSection;
        Trial chosen;
        for (int it = 1;; ++it) {
            const double travel = reach.length / velocity / 60.0;
            d.tc = s_.tcAt == TcAt::Downstream ? arrival + travel : arrival;
            double settledOn = d.tc;
            d.storm = 0.0;
            if (storm && d.upstreamArea > 0.0) {
                if (s_.method == NetworkMethod::Kinematic) {
                    d.intensity = rainfallIntensity(s_, d.tc);
                    d.storm = phiArea * d.intensity / 360.0;
                } else {
                    const double areaM2 = d.upstreamArea * 10000.0;
                    d.specificStorage =
                        (upstreamVolume + ownVolume + s_.smallStorage * d.upstreamArea) / areaM2;
                    const double n = s_.n;
                    d.udometric = 2168.0 * n * std::pow(d.runoff * s_.a / 1000.0, 1.0 / n) /
                                  std::pow(d.specificStorage, 1.0 / n - 1.0);
                    d.storm = d.udometric * d.upstreamArea / 1000.0;
                    settledOn = d.specificStorage;
                }
            }
            d.designFlow = (storm ? d.storm : 0.0) + (sewage ? d.sewagePeak : 0.0) + d.inflow;
            chosen = chooseSection(r, d.designFlow, upstreamHeight);
            d.iterations = it;
            const bool settled =
                chosen.section == previousSection &&
                std::abs(settledOn - previous) <= SettledChange * std::abs(settledOn);
            if (settled || it >= MaxDesignIterations) {
                if (!settled) {
                    d.messages.push_back({ReachMessageCode::NotConverged, settledOn, previous});
                    result_.converged = false;
                }
                break;
            }
            previous = settledOn;
            previousSection = chosen.section;
            // the next iteration's travel velocity and water volume
            if (chosen.at.solved) {
                velocity = chosen.at.solved->velocity;
                ownVolume = chosen.at.solved->area * reach.length;
            } else {
                const FullSectionValues full = fullSection(chosen.shape);
                velocity = full.area > 0.0 && d.designFlow > 0.0 ? d.designFlow / full.area
                                                                 : FirstVelocity;
                ownVolume = full.area * reach.length;
            }
            if (!(velocity > 0.0)) {
                velocity = FirstVelocity;
            }
        }
        result_.iterations = std::max(result_.iterations, d.iterations);
        travelEnd_[r] = arrival + reach.length / velocity / 60.0;
        if (s_.method == NetworkMethod::Reservoir) {
            d.tc = travelEnd_[r];
        }
        volume_[r] = upstreamVolume + ownVolume;
        check(r, chosen);
    }

    void check(std::size_t r, const Trial& t) {
        const NetworkReach& reach = network_.reaches[r];
        DesignedReach& d = result_.reaches[r];
        d.section = t.section;
        d.sectionName = t.name;
        d.shape = t.shape;
        d.height = t.height;
        d.invertUp = t.laying.invertUp;
        d.invertDown = t.laying.invertDown;
        d.slope = t.laying.slope;
        d.drop = t.laying.drop;
        d.coverUp = network_.manholes[network_.fromManhole[r]].ground - d.invertUp - d.height;
        d.coverDown = network_.manholes[network_.toManhole[r]].ground - d.invertDown - d.height;
        const auto say = [&](ReachMessageCode code, double value, double limit) {
            d.messages.push_back({code, value, limit});
        };
        if (d.slope < s_.minSlope * (1.0 - 1e-9)) {
            say(ReachMessageCode::SlopeBelow, d.slope, s_.minSlope);
        }
        if (t.at.solved) {
            const SolvedState& st = *t.at.solved;
            d.depth = st.depth;
            d.fill = st.depth / st.maxDepth;
            d.velocity = st.velocity;
            if (*d.fill > s_.maxFill()) {
                say(ReachMessageCode::FillAbove, *d.fill, s_.maxFill());
            }
            if (st.velocity < s_.minVelocity) {
                say(ReachMessageCode::VelocityBelow, st.velocity, s_.minVelocity);
            }
            if (st.velocity > s_.maxVelocity) {
                say(ReachMessageCode::VelocityAbove, st.velocity, s_.maxVelocity);
            }
        } else if (d.designFlow > 0.0 && d.slope >= SlopeLow) {
            say(reach.shape ? ReachMessageCode::Surcharged : ReachMessageCode::NotCarried,
                d.designFlow, t.at.capacity);
        }
        if (d.minFlow > 0.0) {
            const AtFlow least = atFlow(t.shape, reach.roughness, d.minFlow, d.slope);
            if (least.solved) {
                d.minFlowVelocity = least.solved->velocity;
                d.minFlowShear = shearStress(*least.solved);
                const double value = s_.selfCleansing == SelfCleansingRule::Velocity
                                         ? *d.minFlowVelocity
                                         : *d.minFlowShear;
                if (value < s_.selfCleansingValue) {
                    say(ReachMessageCode::SelfCleansing, value, s_.selfCleansingValue);
                }
            }
        }
        const double cover = std::min(d.coverUp, d.coverDown);
        if (cover < s_.minCover - 1e-9) {
            say(ReachMessageCode::CoverBelow, cover, s_.minCover);
        }
        if (d.drop > s_.maxDrop + 1e-9) {
            say(ReachMessageCode::DropAbove, d.drop, s_.maxDrop);
        }
    }

    void placeManholes() {
        result_.manholes.resize(network_.manholes.size());
        for (std::size_t r = 0; r < network_.reaches.size(); ++r) {
            const DesignedReach& d = result_.reaches[r];
            DesignedManhole& down = result_.manholes[network_.toManhole[r]];
            down.invertIn = down.invertIn ? std::min(*down.invertIn, d.invertDown) : d.invertDown;
            if (d.depth && network_.toManhole[r] == network_.outfall) {
                const double level = d.invertDown + *d.depth;
                down.level = down.level ? std::max(*down.level, level) : level;
            }
            DesignedManhole& up = result_.manholes[network_.fromManhole[r]];
            up.invertOut = d.invertUp;
            up.drop = d.drop;
            if (d.depth) {
                up.level = d.invertUp + *d.depth;
            }
        }
        for (std::size_t m = 0; m < network_.manholes.size(); ++m) {
            DesignedManhole& dm = result_.manholes[m];
            const double lowest =
                std::min(dm.invertIn.value_or(std::numeric_limits<double>::infinity()),
                         dm.invertOut.value_or(std::numeric_limits<double>::infinity()));
            dm.depth = network_.manholes[m].ground - lowest;
        }
    }
};

} // namespace

std::vector<int> seriesPipeCodes(const SectionCatalogue& tables, std::string_view series) {
    std::vector<std::pair<double, int>> pipes;
    for (int code = 1; code <= static_cast<int>(tables.pipes.size()); ++code) {
        const PipeSection& pipe = *tables.pipe(code);
        if (pipe.innerDiameter > 0.0 &&
            pipeSeriesName(tables, pipe).find(series) != std::string_view::npos) {
            pipes.emplace_back(pipe.innerDiameter, code);
        }
    }
    std::ranges::sort(pipes);
    std::vector<int> codes;
    double last = 0.0;
    for (const auto& [diameter, code] : pipes) {
        if (diameter != last) {
            codes.push_back(code);
            last = diameter;
        }
    }
    return codes;
}

double harmonPeakFactor(double inhabitants) {
    return 1.0 + 14.0 / (4.0 + std::sqrt(inhabitants / 1000.0));
}

double rainfallIntensity(const DesignSettings& s, double minutes) {
    const double hours = minutes / 60.0;
    const double n = hours < 1.0 && s.nShort ? *s.nShort : s.n;
    return s.a * std::pow(hours, n - 1.0);
}

std::variant<DesignedNetwork, NetworkRefusal> designNetwork(const SectionCatalogue& tables,
                                                            const Network& network,
                                                            const DesignSettings& settings) {
    if (seriesPipeCodes(tables, settings.series).empty()) {
        std::vector<long> lines;
        for (const NetworkReach& reach : network.reaches) {
            if (reach.sized()) {
                lines.push_back(reach.line);
            }
        }
        if (!lines.empty()) {
            return NetworkRefusal{NetworkRefusalCode::NoSeriesPipes, lines, settings.series, {}};
        }
    }
    return Designer(tables, network, settings).run();
}

namespace {

// The critical depth (m) of `shape` carrying `flow`: on a pipe, where A³/T (which rises to the
// crown) reaches Q²/g, found in a few steps; on other sections by the engine's own search.
std::optional<double> enteringDepth(const SectionShape& shape, double flow, double height) {
    if (shape.family != SectionFamily::Pipe) {
        return criticalDepth(shape, flow);
    }
    const auto force = [&](double h) {
        const DepthValues at = sectionAtDepth(shape, h);
        return at.topWidth > 0.0 ? at.area * at.area * at.area / at.topWidth : 0.0;
    };
    const double top = height * (1.0 - 1e-6);
    const CrossingResult c = findCrossing(0.0, top, flow * flow / Gravity, force);
    if (c.bracket != Bracket::Inside) {
        return std::nullopt;
    }
    return c.value;
}

} // namespace

void placeProfileLevels(const Network& n, DesignedNetwork& d) {
    std::vector<std::optional<double>> levels(n.manholes.size());
    bool outfallSet = false;
    for (auto it = n.order.rbegin(); it != n.order.rend(); ++it) {
        const std::size_t r = *it;
        const NetworkReach& reach = n.reaches[r];
        const DesignedReach& x = d.reaches[r];
        if (!(x.designFlow > 0.0)) {
            continue;
        }
        ProfileReach line{reach.name,
                          x.section,
                          x.shape,
                          reach.roughness,
                          reach.length,
                          x.invertUp,
                          x.invertDown,
                          x.designFlow,
                          n.manholes[n.fromManhole[r]].ground,
                          n.manholes[n.toManhole[r]].ground,
                          0.0};
        // Where the water below stands no higher than the reach's own at normal depth, nothing
        // holds it back: the reach runs at normal depth. Elsewhere the profile engine follows
        // the backwater up the reach.
        const std::optional<double> below = levels[n.toManhole[r]];
        double upLevel = 0.0;
        double upVelocity = 0.0;
        double downLevel = 0.0;
        if (x.depth && x.velocity && (!below || *below <= x.invertDown + *x.depth)) {
            upLevel = x.invertUp + *x.depth;
            downLevel = x.invertDown + *x.depth;
            upVelocity = *x.velocity;
            // supercritical water enters from its manhole at critical depth, as the profile
            // engine starts a steep reach
            const DepthValues at = sectionAtDepth(x.shape, *x.depth);
            if (at.topWidth > 0.0 && *x.velocity > std::sqrt(Gravity * at.area / at.topWidth)) {
                if (const auto critical = enteringDepth(x.shape, x.designFlow, x.height)) {
                    upLevel = x.invertUp + *critical;
                    upVelocity = x.designFlow / sectionAtDepth(x.shape, *critical).area;
                }
            }
        } else {
            ProfileOptions options;
            options.step = reach.length / 2.0;
            if (below) {
                options.downstream = *below > x.invertDown
                                         ? ProfileControl{ControlKind::Level, *below}
                                         : ProfileControl{ControlKind::Critical, 0.0};
            }
            const ProfileResult result = computeWaterProfile({line}, options);
            if (!result.profile || result.profile->stations.empty()) {
                continue;
            }
            upLevel = result.profile->stations.front().level;
            upVelocity = result.profile->stations.front().velocity;
            downLevel = result.profile->stations.back().level;
        }
        levels[n.fromManhole[r]] =
            upLevel + reach.lossCoefficient * upVelocity * upVelocity / (2.0 * Gravity);
        d.manholes[n.fromManhole[r]].level = levels[n.fromManhole[r]];
        if (n.toManhole[r] == n.outfall) {
            // every reach into the outfall starts from normal depth; the highest sets its level
            DesignedManhole& outfall = d.manholes[n.outfall];
            outfall.level = outfallSet ? std::max(*outfall.level, downLevel) : downLevel;
            outfallSet = true;
        }
    }
}

std::string reachMessageText(const ReachMessage& m) {
    const auto figure = [](double value) { return significantDecimal(value, 4); };
    switch (m.code) {
    case ReachMessageCode::NotCarried:
    case ReachMessageCode::Surcharged:
        return std::string(text(m.code == ReachMessageCode::NotCarried
                                    ? TextId::NetworkNotCarried
                                    : TextId::NetworkSurcharged)) +
               figure(m.value) + std::string(text(TextId::NetworkCapacity)) + figure(m.limit) +
               " m³/s";
    case ReachMessageCode::FillAbove:
        return std::string(text(TextId::NetworkFillAbove)) + figure(m.value) + " > " +
               figure(m.limit);
    case ReachMessageCode::VelocityBelow:
        return std::string(text(TextId::NetworkVelocityBelow)) + figure(m.value) + " < " +
               figure(m.limit) + " m/s";
    case ReachMessageCode::VelocityAbove:
        return std::string(text(TextId::NetworkVelocityAbove)) + figure(m.value) + " > " +
               figure(m.limit) + " m/s";
    case ReachMessageCode::SelfCleansing:
        return std::string(text(TextId::NetworkSelfCleansing)) + figure(m.value) + " < " +
               figure(m.limit);
    case ReachMessageCode::CoverBelow:
        return std::string(text(TextId::NetworkCoverBelow)) + figure(m.value) + " < " +
               figure(m.limit) + " m";
    case ReachMessageCode::SlopeBelow:
        return std::string(text(TextId::NetworkSlopeBelow)) + figure(1000.0 * m.value) + " < " +
               figure(1000.0 * m.limit) + " ‰";
    case ReachMessageCode::DropAbove:
        return std::string(text(TextId::NetworkDropAbove)) + figure(m.value) + " > " +
               figure(m.limit) + " m";
    case ReachMessageCode::NotConverged:
        return std::string(text(TextId::NetworkNotConverged));
    }
    return {};
}

} // namespace varenzo
