// The CSV of points on any text: a section it gives is one the depth problem can solve. Its
// flow at half the maximum depth (Manning with the n of its points), given back to the depth
// problem, gives that depth back within 1e-6 relative, or another depth carrying that flow
// within 1e-6 where the flow is not rising with the depth.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/texts.h"
#include "catalogue/points_file.h"
#include "engine/uniform_flow.h"
#include "fuzz_support.h"

using namespace varenzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = parsePointsCsv("punti.csv", text);
    auto* surveyed = std::get_if<SurveyedShape>(&read);
    if (surveyed == nullptr) {
        fuzz::check(!std::get<std::string>(read).empty(), "a refusal says why");
        return 0;
    }
    const double depth = 0.5 * surveyed->maxDepth();
    const SectionShape shape{SectionFamily::Surveyed, std::move(*surveyed)};
    const Roughness roughness{ResistanceFormula::Manning, 0.0, true};
    constexpr double Slope = 0.001;
    const ProblemResult flow = solveFlow(shape, roughness, Slope, depth);
    if (!flow.solved || !(flow.solved->flow > 0.0)) {
        return 0; // no flow to find a depth for: a section of no height, say
    }
    const double q = flow.solved->flow;
    const ProblemResult back = solveDepth(shape, roughness, q, Slope);
    if (!back.solved && back.refusal == varenzo::text(TextId::FlowOutOfRange)) {
        return 0; // a section so vast that its flow is beyond what any problem takes
    }
    // Where the flow curve jumps over the flow (a flat bank wet all at once) the program
    // refuses, naming the nearest flow, rather than print a depth that does not carry it.
    if (!back.solved && back.refusal.starts_with(varenzo::text(TextId::NoDepthCarriesFlow))) {
        return 0;
    }
    fuzz::check(back.solved.has_value(), "the flow of half the depth has a depth");
    if (std::fabs(back.solved->depth - depth) <= 1e-6 * depth) {
        return 0;
    }
    // A section whose flow falls as the water rises (a hollow beside the channel that the
    // water reaches) carries some flows at more than one depth: the depth found must then be
    // another that carries the same flow.
    const ProblemResult other = solveFlow(shape, roughness, Slope, back.solved->depth);
    fuzz::check(other.solved && std::fabs(other.solved->flow - q) <= 1e-6 * q,
                "the depth problem gives the depth back, or another of the same flow");
    return 0;
}
