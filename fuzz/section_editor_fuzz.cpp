// The section editor's page store and channel lines on any typed texts, in memory: a stored cell
// holds what the cell reads back as from its file, a page without an unstorable cell holds the
// numbers typed, a storable channel grid reads back from the lines written as its cells, and a
// refusal names a cell that is refused. The special table's file round trip is
// archive_round_trip's.
#include <fuzzer/FuzzedDataProvider.h>

#include "base/number_format.h"
#include "base/text_encoding.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_editor_grid.h"
#include "fuzz_support.h"

using namespace varenzo;

namespace {

template <std::size_t N>
void checkRefusal(SectionEditorMode mode, const std::array<GridRow, N>& rows) {
    const std::optional<GridCell> bad = firstUnstorableCell(mode, rows);
    const std::uint32_t max =
        mode == SectionEditorMode::Special ? SpecialValueMax : ChannelValueMax;
    if (!bad) {
        for (const GridRow& row : rows) {
            for (const std::string& cell : row) {
                fuzz::check(readSpecialValueLine(cell).value ==
                                parseDecimal(cell, false).value_or(0.0),
                            "a storable cell reads back as the number typed");
            }
        }
        return;
    }
    fuzz::check(bad->row >= 1 && static_cast<std::size_t>(bad->row) <= N && bad->column >= 1 &&
                    bad->column <= 3,
                "the refused cell is in the grid");
    fuzz::check(!isStorableWholeNumber(rows[bad->row - 1][bad->column - 1], max),
                "the refused cell is unstorable");
    fuzz::check(!unstorableCellMessage(mode, *bad).empty(), "the refusal has a message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CatalogueState state;

    const int code = in.ConsumeIntegralInRange(1, SpecialCount);
    const std::string name = in.ConsumeRandomLengthString(60);
    std::array<GridRow, SpecialRowCount> page;
    std::array<GridRow, ChannelCount> channels;
    channels.fill({"   0.0", "   0.0", "   0.0"});
    for (std::size_t r = 0; r < page.size(); ++r) {
        for (std::string& cell : page[r]) {
            cell = in.ConsumeRandomLengthString(16);
        }
        channels[r] = page[r];
    }

    SpecialSection& section = *state.SectionTables.specialSection(code);
    storeSpecialPage(section, name, page);
    fuzz::check(characterCount(section.name) <= NameWidth, "the name is cut to its width");
    for (std::size_t r = 0; r < page.size(); ++r) {
        fuzz::check(section.rows[r].depth == readSpecialValueLine(page[r][0]).value &&
                        section.rows[r].perimeter == readSpecialValueLine(page[r][1]).value &&
                        section.rows[r].area == readSpecialValueLine(page[r][2]).value,
                    "the page holds what its cells read back as");
    }
    checkRefusal(SectionEditorMode::Special, page);
    checkRefusal(SectionEditorMode::Rectangular, channels);

    SectionCatalogue reloaded;
    if (firstUnstorableCell(SectionEditorMode::Rectangular, channels)) {
        return 0; // the editor refuses to save such a grid
    }
    const ArchiveParse read =
        readChannelFile(joinCp1252Lines(channelFileLines(channels)), reloaded.rectangular);
    fuzz::check(read.problems.empty(), "a storable grid reads without a problem");
    for (std::size_t r = 0; r < channels.size(); ++r) {
        const ChannelSection& channel = reloaded.rectangular[r];
        fuzz::check(channel.width == readWholeNumberLine(channels[r][0]).value &&
                        channel.sideAngle == readWholeNumberLine(channels[r][1]).value &&
                        channel.maxDepth == readWholeNumberLine(channels[r][2]).value,
                    "a channel reads back as its cells");
    }
    return 0;
}
