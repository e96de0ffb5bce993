#include "catalogue/pipe_sizing.h"

#include <algorithm>

#include "base/texts.h"
#include "catalogue/section_description.h"
#include "engine/hydraulic_details.h"
#include "engine/uniform_flow.h"

namespace varenzo {

namespace {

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

} // namespace

SizingResult sizePipes(const SectionCatalogue& tables, double flow, double slope,
                       Roughness roughness, const SizingLimits& limits) {
    std::vector<int> codes;
    for (int code = 1; code <= static_cast<int>(tables.pipes.size()); ++code) {
        const PipeSection& pipe = *tables.pipe(code);
        if (pipe.innerDiameter > 0.0 &&
            pipeSeriesName(tables, pipe).find(limits.series) != std::string::npos) {
            codes.push_back(code);
        }
    }
    SizingResult result;
    if (codes.empty()) {
        result.refusal = text(TextId::SizingNoPipes);
        return result;
    }
    std::ranges::stable_sort(codes, {}, [&](int code) { return tables.pipe(code)->innerDiameter; });
    for (const int code : codes) {
        Trial t = tryPipe(tables, code, flow, slope, roughness, limits);
        if (t.verdict == Verdict::Fits) {
            // named only when it fits: the text costs more than the solve
            t.candidate.description =
                describeSection(tables, static_cast<int>(SectionFamily::Pipe), code);
            result.candidates.push_back(std::move(t.candidate));
        }
    }
    if (result.candidates.empty()) {
        const int largest = codes.back();
        result.refusal =
            std::string(text(TextId::SizingLargestPipe)) + tables.pipe(largest)->name +
            std::string(failure(tryPipe(tables, largest, flow, slope, roughness, limits).verdict));
    }
    return result;
}

} // namespace varenzo
