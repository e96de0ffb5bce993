// Our depth solve on the same problem and the same sweep of flows as the Boost peer
// (peers/peer_boost_depth.cpp): a 300 mm pipe under Manning, n 0.013, J 0.001, Q from 0.01 to
// 0.03 m³/s. Prints CPU microseconds per solve and flow evaluations per solve, as the peer does.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/uniform_flow.h"

using namespace varenzo;

int main(int argc, char** argv) {
    const long solves = argc > 1 ? std::atol(argv[1]) : 200000;
    const SectionShape pipe{SectionFamily::Pipe, CircleShape{300.0}};
    const Roughness manning{ResistanceFormula::Manning, 0.013};
    long evaluations = 0;
    double checksum = 0.0;
    const std::clock_t start = std::clock();
    for (long i = 0; i < solves; ++i) {
        const double flow = 0.01 + 0.02 * static_cast<double>(i % 100) / 100;
        const ProblemResult r = solveDepth(pipe, manning, flow, 0.001);
        if (!r.solved) {
            std::fprintf(stderr, "no depth for Q %g: %s\n", flow, r.refusal.c_str());
            return 1;
        }
        evaluations += r.evaluations;
        checksum += r.solved->depth;
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("varenzo: %.3f us per depth solve (%ld solves, %.1f evaluations each, checksum "
                "%.6f)\n",
                seconds / static_cast<double>(solves) * 1e6, solves,
                static_cast<double>(evaluations) / static_cast<double>(solves), checksum);
}
