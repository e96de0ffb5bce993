// The archive loaders on any bytes, given as every archive at once, and the writers on what
// was loaded: saving the tables and loading them again gives back the same tables.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "archive_round_trip.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_editor_grid.h"

using namespace varenzo;

namespace {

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
    fuzz::clearScratch();
    CatalogueState loaded;
    loaded.ProgramDirectory = fuzz::scratchDirectory();
    for (std::string_view name :
         {texts::PipeFile, texts::SeriesFile, texts::RectangularFile, texts::TrapezoidalFile,
          texts::SpecialFile, texts::SurveyedFile}) {
        std::ofstream(loaded.dataPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::KeptMessages messages;
    loadArchives(loaded, messages);

    fuzz::check(loaded.SectionTables.pipes.size() == PipeCount, "the pipe table is whole");
    for (const PipeSection& pipe : loaded.SectionTables.pipes) {
        for (double d : {pipe.outerDiameter, pipe.innerDiameter}) {
            fuzz::check(std::isfinite(d) && d >= 0.0, "a pipe's diameters are sizes");
        }
    }
    fuzz::check(loaded.SectionTables.series.size() <= PipeSeriesCapacity, "series fit");
    for (const SurveyedSection& section : loaded.SectionTables.surveyed) {
        fuzz::check(section.shape.points().empty() || surveyRefusal(section.shape.points()).empty(),
                    "a surveyed section read makes a section");
    }

    const CatalogueState reloaded = fuzz::saveAndReload(
        loaded, gridOf(loaded.SectionTables.rectangular), gridOf(loaded.SectionTables.trapezoidal));
    fuzz::check(reloaded.SectionTables.rectangular == loaded.SectionTables.rectangular,
                "rectangular channels read back");
    fuzz::check(reloaded.SectionTables.trapezoidal == loaded.SectionTables.trapezoidal,
                "trapezoidal channels read back");
    fuzz::check(reloaded.SectionTables.special == loaded.SectionTables.special,
                "special sections read back");
    fuzz::check(reloaded.SectionTables.surveyed == loaded.SectionTables.surveyed,
                "surveyed sections read back");
    return 0;
}
