// The archive readers on any bytes, in memory: the tables stay within their bounds, the problems
// name lines of the file in order, and an entry read is one that can be used. The changed lines
// of two texts lie within the old one, in order, and two equal texts change none. Writing the
// tables and reading them back is archive_round_trip's, through the files.
#include <cmath>
#include <cstdint>

#include "base/text_encoding.h"
#include "catalogue/archive_files.h"
#include "fuzz_support.h"

using namespace varenzo;

namespace {

void checkProblems(const ArchiveParse& parse) {
    std::size_t previous = 0;
    for (const ArchiveProblem& p : parse.problems) {
        // a line past the end is one the file lacks, such as the points a count promised
        fuzz::check(p.line >= 1 && p.line >= previous, "problems name lines in order");
        fuzz::check(!p.what.empty(), "a problem says what");
        previous = p.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<PipeSection> pipes;
    checkProblems(readPipeTable(bytes, pipes));
    fuzz::check(pipes.size() == PipeCount, "the pipe table is whole");
    for (const PipeSection& pipe : pipes) {
        for (double d : {pipe.outerDiameter, pipe.innerDiameter}) {
            fuzz::check(std::isfinite(d) && d >= 0.0, "a pipe's diameters are sizes");
        }
    }
    std::vector<PipeSeries> series;
    checkProblems(readPipeSeries(bytes, series));
    fuzz::check(series.size() <= PipeSeriesCapacity, "series fit");

    std::array<ChannelSection, ChannelCount> channels{};
    checkProblems(readChannelFile(bytes, channels));

    std::array<SpecialSection, SpecialCount> special{};
    checkProblems(readSpecialSections(bytes, special));

    std::array<SurveyedSection, SurveyedCount> surveyed{};
    checkProblems(readSurveyedSections(bytes, surveyed));
    for (const SurveyedSection& section : surveyed) {
        fuzz::check(section.shape.points().empty() || surveyRefusal(section.shape.points()).empty(),
                    "a surveyed section read makes a section");
    }

    // The first half of the lines against the whole.
    const std::vector<std::string> all = splitLines(bytes);
    const std::vector<std::string> half(all.begin(), all.begin() + all.size() / 2);
    fuzz::check(changedLines(all, all).empty(), "equal texts change no line");
    std::size_t last = 0;
    for (const auto& [first, end] : changedLines(all, half)) {
        fuzz::check(first > last && first <= end && end <= std::max<std::size_t>(all.size(), 1),
                    "changed lines lie in the old text, in order");
        last = end;
    }
    return 0;
}
