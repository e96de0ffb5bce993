#include "shell/startup.h"

#include "catalogue/archive_files.h"

void loadArchives(AppState& state, MessageSink& messages) {
    loadPipeTable(state, messages);
    loadPipeSeries(state, messages);
    loadChannelTables(state, messages);
    loadSpecialSections(state, messages);
}
