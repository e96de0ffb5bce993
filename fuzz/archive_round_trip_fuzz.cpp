// The archive files on disk: any bytes, given as every archive at once, are loaded; the save
// check asks about a file exactly when it was read with problems; saving the tables and loading
// them again gives back the same tables. The readers alone, in memory, are archive_files.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_editor_grid.h"
#include "engine/section_geometry.h"
#include "fuzz_support.h"

using namespace varenzo;

namespace varenzo::fuzz {

using ChannelGrid = std::array<ChannelGridRow, ChannelCount>;

// Saves the special and surveyed sections of `state` and the two channel grids into its
// program directory, and loads them into a new state. A save that fails, or a load with a
// message, is a finding.
inline CatalogueState saveAndReload(CatalogueState& state, const ChannelGrid& rectangular,
                                    const ChannelGrid& trapezoidal) {
    check(!saveArchive(state, texts::SpecialFile, specialFileLines(state.SectionTables.special)),
          "the special sections are saved");
    check(!saveArchive(state, texts::SurveyedFile, surveyedFileLines(state.SectionTables.surveyed)),
          "the surveyed sections are saved");
    check(!saveArchive(state, texts::RectangularFile, channelFileLines(rectangular)),
          "the rectangular channels are saved");
    check(!saveArchive(state, texts::TrapezoidalFile, channelFileLines(trapezoidal)),
          "the trapezoidal channels are saved");
    CatalogueState reloaded;
    reloaded.ProgramDirectory = state.ProgramDirectory;
    KeptMessages messages;
    loadChannelTables(reloaded, messages);
    loadSpecialSections(reloaded, messages);
    loadSurveyedSections(reloaded, messages);
    check(messages.messages.empty(), "what was saved loads without a message");
    return reloaded;
}

} // namespace varenzo::fuzz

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
    fuzz::check(messages.messages.size() <= 1, "one message for all the archives");
    for (std::string_view name :
         {texts::RectangularFile, texts::SpecialFile, texts::SurveyedFile}) {
        const bool problems = !loaded.archivesRead.at(std::string(name)).problems.empty();
        const auto concern = checkArchiveSave(loaded, name, {}).concern;
        fuzz::check(concern ==
                        (problems ? SaveCheck::Concern::ReadWithErrors : SaveCheck::Concern::None),
                    "a save asks first exactly over a file read with problems");
    }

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

    // The editor saves no channel whose side angle makes no section: mend those first, as a
    // user must, so that the reload has nothing to tell.
    for (auto* table : {&loaded.SectionTables.rectangular, &loaded.SectionTables.trapezoidal}) {
        for (ChannelSection& channel : *table) {
            if (!usableSideAngle(channel.sideAngle)) {
                channel.sideAngle = 0.0;
            }
        }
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
