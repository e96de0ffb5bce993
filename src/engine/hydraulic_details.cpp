#include "engine/hydraulic_details.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "base/number_format.h"
#include "base/texts.h"
#include "engine/formulas.h"
#include "engine/water.h"

namespace varenzo {

namespace {

std::optional<double> ratio(double numerator, double denominator) {
    if (!(denominator > 0.0)) {
        return std::nullopt;
    }
    return numerator / denominator;
}

// The depths where g·A³ = Q²·T: where A³/T reaches Q²/g, and where it comes back to it (a
// surface that widens over a flood plain). A surface without width (the crown of a full pipe)
// holds any flow below it critical. A flow too small for the water already there at depth 0
// (the wedge under a sloping bottom's high edge) has its critical level below the depth's datum.
Crossings criticalDepths(const SectionShape& shape, double flow, double maxDepth) {
    if (!(flow > 0.0)) {
        Crossings dry;
        dry.first = 0.0;
        return dry;
    }
    // A³/T of the section `at` depth h
    const auto cubeOverWidthOf = [&](double h, const DepthValues& at) {
        if (h > maxDepth) {
            return std::numeric_limits<double>::infinity();
        }
        if (!(at.topWidth > 0.0)) {
            return h > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return at.area * at.area * at.area / at.topWidth;
    };
    const auto cubeOverWidth = [&](double h) {
        return h > maxDepth ? std::numeric_limits<double>::infinity()
                            : cubeOverWidthOf(h, sectionAtDepth(shape, h));
    };
    const double target = flow * flow / Gravity;
    // A³/T rises over the whole depth of a channel (its area grows faster than its width) and
    // of a closed section (to infinity at the crown): one crossing, found by Newton's steps
    // (d ln(A³/T)/dh = 3T/A − (dT/dh)/T) from the depth of a rectangle as wide as the section
    // at half its depth.
    if (sectionKind(shape.family) != SectionKind::Free) {
        Crossings c;
        const auto f = [&](double h) {
            const DepthValues at = sectionAtDepth(shape, h);
            RisingValue r{cubeOverWidthOf(h, at), std::numeric_limits<double>::quiet_NaN(), at};
            if (at.area > 0.0 && at.topWidth > 0.0 && h <= maxDepth) {
                r.logRate = 3.0 * at.topWidth / at.area - at.topWidthRate / at.topWidth;
            }
            return r;
        };
        const double bottom = cubeOverWidth(0.0);
        const double top = cubeOverWidth(maxDepth);
        if (bottom > target) {
            c.bracket = Bracket::Below;
        } else if (!(top > target)) {
            c.bracket = Bracket::Above;
        } else if (bottom == target) {
            c.first = 0.0;
        } else {
            const double width = sectionAtDepth(shape, maxDepth / 2.0).topWidth;
            const double estimate = std::cbrt(target / (width * width));
            c.first = newtonCrossing(0.0, maxDepth, target, estimate, f).crossing.value;
        }
        return c;
    }
    return findCrossings(0.0, maxDepth, target, cubeOverWidth);
}

// Width of the labels in the details block, characters.
constexpr std::size_t DetailsLabelWidth = 36;

std::string detailsLine(std::string_view label, std::string_view value) {
    return padRight(std::string(label) + ":", DetailsLabelWidth) + std::string(value);
}

// Width of the values, right-aligned after the labels, characters; the regime's words fit.
constexpr int DetailsValueWidth = 15;

// A value in its field, or the word for an undefined one.
std::string detailsValue(std::optional<double> value, int decimals) {
    return value ? fixedField(*value, DetailsValueWidth, decimals)
                 : padLeft(text(TextId::DetailsUndefined), DetailsValueWidth);
}

std::string_view regimeText(FlowRegime regime) {
    switch (regime) {
    case FlowRegime::Subcritical:
        return text(TextId::RegimeSubcritical);
    case FlowRegime::Critical:
        return text(TextId::RegimeCritical);
    case FlowRegime::Supercritical:
        break;
    }
    return text(TextId::RegimeSupercritical);
}

std::optional<double> inCentimetres(std::optional<double> metres) {
    return metres ? std::optional(100.0 * *metres) : std::nullopt;
}

FlowRegime regimeOf(double froude) {
    if (std::abs(froude - 1.0) <= CriticalBand) {
        return FlowRegime::Critical;
    }
    return froude < 1.0 ? FlowRegime::Subcritical : FlowRegime::Supercritical;
}

} // namespace

std::string_view regimeName(FlowRegime regime) {
    switch (regime) {
    case FlowRegime::Subcritical:
        return "subcritical";
    case FlowRegime::Critical:
        return "critical";
    case FlowRegime::Supercritical:
        break;
    }
    return "supercritical";
}

SurfaceDetails surfaceDetails(const SectionShape& shape, const SolvedState& state) {
    SurfaceDetails d;
    d.topWidth = state.measuredTopWidth
                     ? surfaceWidth(*state.measuredTopWidth, state.depth, state.maxDepth)
                     : topWidth(shape, state.depth);
    if (d.topWidth) {
        d.hydraulicDepth = ratio(state.area, *d.topWidth);
    }
    if (d.hydraulicDepth && *d.hydraulicDepth > 0.0) {
        d.froude = state.velocity / std::sqrt(Gravity * *d.hydraulicDepth);
        d.regime = regimeOf(*d.froude);
    }
    const Crossings critical = criticalDepths(shape, state.flow, state.maxDepth);
    d.criticalDepth = critical.first;
    d.secondCriticalDepth = critical.second;
    return d;
}

std::optional<double> criticalDepth(const SectionShape& shape, double flow) {
    return criticalDepths(shape, flow, fullSection(shape).maxDepth).first;
}

double shearStress(const SolvedState& state) {
    return waterAt(state.waterTemperature).density * Gravity * state.radius * state.slope;
}

HydraulicDetails hydraulicDetails(const SectionShape& shape, Roughness roughness,
                                  const SolvedState& state) {
    HydraulicDetails d;
    const double v = state.velocity;
    const SurfaceDetails surface = surfaceDetails(shape, state);
    d.topWidth = surface.topWidth;
    d.hydraulicDepth = surface.hydraulicDepth;
    d.froude = surface.froude;
    d.regime = surface.regime;
    d.criticalDepth = surface.criticalDepth;
    d.secondCriticalDepth = surface.secondCriticalDepth;
    d.secondDepth = state.secondDepth;
    d.wettedPerimeter = ratioOrZero(state.area, state.radius);
    d.fillRatio = ratioOrZero(state.depth, state.maxDepth);
    const double fullVelocity =
        flowVelocity(roughnessAt(roughness, state.full.manningN), state.full.radius, state.slope);
    d.fullFlow = fullVelocity * state.full.area;
    d.flowRatio = ratio(state.flow, d.fullFlow);
    d.velocityRatio = ratio(v, fullVelocity);
    d.shearStress = shearStress(state);
    d.specificEnergy = state.depth + v * v / TwiceGravity;
    d.reynolds = 4.0 * state.radius * v / waterAt(state.waterTemperature).kinematicViscosity;
    d.waterTemperature = state.waterTemperature;
    d.frictionFactor = darcyFriction(state.radius, state.slope, v);
    switch (formulaEntry(roughness.formula).equivalent) {
    case Equivalent::WallRoughness:
        if (d.frictionFactor) {
            d.equivalentK =
                equivalentWallRoughness(*d.frictionFactor, state.radius, v, state.waterTemperature);
        }
        break;
    case Equivalent::ManningN:
        d.equivalentN = manningNOfVelocity(state.radius, state.slope, v);
        break;
    case Equivalent::None:
        break;
    }
    const FlowPeak peak = largestFlow(shape, roughness, state.slope);
    d.maxFlow = peak.flow;
    d.maxFlowDepth = peak.depth;
    return d;
}

std::vector<std::string> hydraulicDetailsLines(const HydraulicDetails& d, FlowUnit flowUnit) {
    std::vector<std::string> lines{"", std::string(text(TextId::DetailsHeading))};
    const auto line = [&](std::string_view label, std::optional<double> value, int decimals) {
        lines.push_back(detailsLine(label, detailsValue(value, decimals)));
    };
    // a second depth in cm, or the word that says there is none
    const auto noneOr = [&](std::string_view label, std::optional<double> metres) {
        lines.push_back(
            detailsLine(label, metres ? fixedField(100.0 * *metres, DetailsValueWidth, 2)
                                      : padLeft(text(TextId::DetailsNone), DetailsValueWidth)));
    };
    line(text(TextId::DetailsTopWidth), inCentimetres(d.topWidth), 2);
    line(text(TextId::DetailsWettedPerimeter), 100.0 * d.wettedPerimeter, 2);
    line(text(TextId::DetailsHydraulicDepth), inCentimetres(d.hydraulicDepth), 2);
    line(text(TextId::DetailsFroude), d.froude, 3);
    line(text(TextId::DetailsCriticalDepth), inCentimetres(d.criticalDepth), 2);
    noneOr(text(TextId::DetailsSecondCriticalDepth), d.secondCriticalDepth);
    lines.push_back(
        detailsLine(text(TextId::DetailsRegime),
                    padLeft(d.regime ? regimeText(*d.regime) : text(TextId::DetailsUndefined),
                            DetailsValueWidth)));
    line(text(TextId::DetailsFillRatio), d.fillRatio, 3);
    line(text(TextId::DetailsFlowRatio), d.flowRatio, 3);
    line(text(TextId::DetailsVelocityRatio), d.velocityRatio, 3);
    line(text(TextId::DetailsShear), d.shearStress, 3);
    line(text(TextId::DetailsSpecificEnergy), d.specificEnergy, 4);
    line(text(TextId::DetailsReynolds), d.reynolds, 0);
    line(text(TextId::DetailsWaterTemperature), d.waterTemperature, 0);
    const UnitEntry& unit = unitEntry(flowUnit);
    const auto flowLabel = [&](TextId label) {
        return std::string(text(label)) + " [" + std::string(text(unit.fieldLabel)) + "]";
    };
    line(flowLabel(TextId::DetailsFullFlow), unit.perSi * d.fullFlow, unit.decimals);
    line(flowLabel(TextId::DetailsMaxFlow), unit.perSi * d.maxFlow, unit.decimals);
    line(text(TextId::DetailsMaxFlowDepth), 100.0 * d.maxFlowDepth, 2);
    noneOr(text(TextId::DetailsSecondDepth), d.secondDepth);
    line(text(TextId::DetailsFrictionFactor), d.frictionFactor, 5);
    if (d.equivalentK) {
        line(text(TextId::DetailsEquivalentK), d.equivalentK, 3);
    }
    if (d.equivalentN) {
        line(text(TextId::DetailsEquivalentN), d.equivalentN, 4);
    }
    return lines;
}

} // namespace varenzo
