#pragma once

namespace varenzo {
struct AppState;
class ResultsPane;
class MessageSink;

// "&Demo": six worked examples (four flows, a depth and a slope) on fixed sections of the
// catalogue. Leaves the state as the last example set it: ovoid code 1, "manning", n 0.016.
void dimostrativo(AppState& state, ResultsPane& pane, MessageSink& messages);

} // namespace varenzo
