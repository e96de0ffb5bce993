#include "catalogue/pipe_sizing.h"

#include <algorithm>

#include "base/texts.h"
#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/hydraulic_details.h"
#include "engine/section_geometry.h"
#include "engine/uniform_flow.h"

namespace varenzo {

namespace {

// Whether `name` holds `part`, whatever the case of its letters ("ghisa" finds "GHISA").
bool holdsIgnoringCase(std::string_view name, std::string_view part) {
    const auto same = [](char a, char b) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        return lower(a) == lower(b);
    };
    return std::search(name.begin(), name.end(), part.begin(), part.end(), same) != name.end() ||
           part.empty();
}

// Why a pipe does not fit, or Fits.
enum class Verdict { Fits, Capacity, Fill, Slow, Fast };

struct Trial {
    Verdict verdict = Verdict::Capacity;
    SizingCandidate candidate;
};

Trial tryPipe(const SectionCatalogue& tables, int code, double flow, double slope,
              Roughness roughness, const SizingLimits& limits) {
    Trial t;
    const PipeSection& pipe = *tables.pipe(code);
    const ProblemResult result = solveDepth(
        SectionShape{SectionFamily::Pipe, CircleShape{pipe.innerDiameter}}, roughness, flow, slope);
    if (!result.solved) {
        return t;
    }
    const SolvedState& s = *result.solved;
    t.candidate = {code,          {}, pipe.innerDiameter, s.depth, s.depth / s.maxDepth, s.velocity,
                   shearStress(s)};
    if (t.candidate.fillRatio > limits.maxFill) {
        t.verdict = Verdict::Fill;
    } else if (s.velocity < limits.minVelocity) {
        t.verdict = Verdict::Slow;
    } else if (s.velocity > limits.maxVelocity) {
        t.verdict = Verdict::Fast;
    } else {
        t.verdict = Verdict::Fits;
    }
    return t;
}

// Up to about 0.94 D a pipe's flow rises with the depth. Under a fill limit below this, a pipe
// that carries less than Q filled to the limit runs fuller than it: no solve needed.
constexpr double RisingFillLimit = 0.9;

bool overfills(double innerDiameter, double flow, double slope, Roughness roughness,
               const SizingLimits& limits) {
    if (limits.maxFill > RisingFillLimit) {
        return false;
    }
    const DepthValues at =
        sectionAtDepth(SectionShape{SectionFamily::Pipe, CircleShape{innerDiameter}},
                       limits.maxFill * innerDiameter / 1000.0);
    return flowThrough(at, roughness, slope) < flow;
}

std::string_view failure(Verdict v) {
    switch (v) {
    case Verdict::Fill:
        return text(TextId::SizingFill);
    case Verdict::Slow:
        return text(TextId::SizingSlow);
    case Verdict::Fast:
        return text(TextId::SizingFast);
    case Verdict::Capacity:
    case Verdict::Fits:
        break;
    }
    return text(TextId::SizingCapacity);
}

// Why the limits or the flow leave nothing to search for, or empty.
std::string limitsRefusal(double flow, double slope, Roughness roughness,
                          const SizingLimits& limits) {
    if (!(limits.maxFill > 0.0 && limits.maxFill <= 1.0)) {
        return std::string(text(TextId::SizingMaxFillRange));
    }
    if (!(limits.minVelocity >= 0.0 && limits.maxVelocity >= 0.0)) {
        return std::string(text(TextId::SizingNegativeVelocity));
    }
    if (limits.minVelocity > limits.maxVelocity) {
        return std::string(text(TextId::SizingVelocityOrder));
    }
    if (const auto refusal = coefficientRefusal(roughness); !refusal.empty()) {
        return std::string(refusal);
    }
    if (auto refusal = slopeRefusal(slope); !refusal.empty()) {
        return refusal;
    }
    if (!(flow > 0.0)) {
        return std::string(flow == 0.0 ? text(TextId::SizingZeroFlow) : text(TextId::NegativeFlow));
    }
    return {};
}

} // namespace

SizingResult sizePipes(const SectionCatalogue& tables, double flow, double slope,
                       Roughness roughness, const SizingLimits& limits) {
    struct Pipe {
        double innerDiameter;
        int code;
        auto operator<=>(const Pipe&) const = default;
    };
    SizingResult result;
    result.refusal = limitsRefusal(flow, slope, roughness, limits);
    if (!result.refusal.empty()) {
        return result;
    }
    std::vector<Pipe> pipes;
    for (int code = 1; code <= static_cast<int>(tables.pipes.size()); ++code) {
        const PipeSection& pipe = *tables.pipe(code);
        if (pipe.innerDiameter > 0.0 &&
            holdsIgnoringCase(pipeSeriesName(tables, pipe), limits.series)) {
            pipes.push_back({pipe.innerDiameter, code});
        }
    }
    if (pipes.empty()) {
        result.refusal = text(TextId::SizingNoPipes);
        return result;
    }
    std::ranges::sort(pipes); // smallest first, then in catalogue order
    // Series share many inner diameters: each one is solved once, for its first pipe.
    Trial t;
    double solvedDiameter = 0.0;
    for (const Pipe& pipe : pipes) {
        if (pipe.innerDiameter != solvedDiameter) {
            t = overfills(pipe.innerDiameter, flow, slope, roughness, limits)
                    ? Trial{Verdict::Fill, {}}
                    : tryPipe(tables, pipe.code, flow, slope, roughness, limits);
            solvedDiameter = pipe.innerDiameter;
        }
        if (t.verdict == Verdict::Fits) {
            SizingCandidate candidate = t.candidate;
            candidate.code = pipe.code;
            // named only when it fits: the text costs more than the solve
            candidate.description =
                describeSection(tables, static_cast<int>(SectionFamily::Pipe), pipe.code);
            result.candidates.push_back(std::move(candidate));
        }
    }
    if (result.candidates.empty()) {
        const int largest = pipes.back().code;
        result.refusal =
            std::string(text(TextId::SizingLargestPipe)) + tables.pipe(largest)->name +
            std::string(failure(tryPipe(tables, largest, flow, slope, roughness, limits).verdict));
    }
    return result;
}

} // namespace varenzo
