// The archive readers on any bytes, in memory: the tables stay within their bounds, the problems
// name lines of the file in order, an entry read is one that can be used, and what the writers
// make of the tables reads back the same without a problem. The changed lines of two texts lie
// within the old one, in order, and two equal texts change none.
#include <cmath>
#include <cstdint>

#include "base/text_encoding.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_editor_grid.h"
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

// Reads `lines` back with `read` into a table like `table`: the same, without a problem.
template <class Table, class Read>
void checkReadsBack(const Table& table, const std::vector<std::string>& lines, Read read) {
    Table again{};
    const ArchiveParse parse = read(joinCp1252Lines(lines), again);
    fuzz::check(parse.problems.empty(), "what is written reads without a problem");
    fuzz::check(again == table, "what is written reads back the same");
}

std::array<ChannelGridRow, ChannelCount>
gridOf(const std::array<ChannelSection, ChannelCount>& table) {
    std::array<ChannelGridRow, ChannelCount> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        rows[i] = channelGridRow(table[i]);
    }
    return rows;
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
    checkReadsBack(channels, channelFileLines(gridOf(channels)), readChannelFile);

    std::array<SpecialSection, SpecialCount> special{};
    checkProblems(readSpecialSections(bytes, special));
    checkReadsBack(special, specialFileLines(special), readSpecialSections);

    std::array<SurveyedSection, SurveyedCount> surveyed{};
    checkProblems(readSurveyedSections(bytes, surveyed));
    for (const SurveyedSection& section : surveyed) {
        fuzz::check(section.shape.points().empty() || surveyRefusal(section.shape.points()).empty(),
                    "a surveyed section read makes a section");
    }
    checkReadsBack(surveyed, surveyedFileLines(surveyed), readSurveyedSections);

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
