#pragma once
struct AppState;
class MessageSink;

// Reads the archives beside the program in their start-up order: pipes, series, channels,
// special sections. A missing file is reported and the next one is read all the same.
void loadArchives(AppState& state, MessageSink& messages);
