#pragma once

namespace varenzo {
struct AppState;
class ResultsPane;
class MessageSink;

// "&Demo": six worked examples (four flows, a depth and a slope) on fixed sections of the
// catalogue. Leaves the selected section, the formula and the coefficient as they were.
void dimostrativo(AppState& state, ResultsPane& pane, MessageSink& messages);

} // namespace varenzo
