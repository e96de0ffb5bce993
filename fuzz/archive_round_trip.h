#pragma once
// Saving what the section editor writes and loading it again, for the targets that check that
// the archives give back what was saved.
#include "catalogue/archive_files.h"
#include "fuzz_support.h"

namespace varenzo::fuzz {

using ChannelGrid = std::array<ChannelGridRow, ChannelCount>;

// Saves the special and surveyed sections of `state` and the two channel grids into its
// program directory, and loads them into a new state. A save that fails, or a load with a message,
// is a finding.
inline CatalogueState saveAndReload(const CatalogueState& state, const ChannelGrid& rectangular,
                                    const ChannelGrid& trapezoidal) {
    check(!saveSpecialSections(state), "the special sections are saved");
    check(!saveSurveyedSections(state), "the surveyed sections are saved");
    check(!saveChannelFile(state, SectionEditorMode::Rectangular, rectangular),
          "the rectangular channels are saved");
    check(!saveChannelFile(state, SectionEditorMode::Trapezoidal, trapezoidal),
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
