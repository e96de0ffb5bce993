#pragma once
// What the core needs of the windows: the results pane and modal messages. The desktop
// program implements them with widgets, the command-line program with streams, tests with
// the in-memory versions.
#include <string>
#include <string_view>
#include <vector>

namespace varenzo {

class ResultsPane {
  public:
    virtual ~ResultsPane() = default;
    virtual void appendLine(std::string_view line) = 0;
    virtual void clear() = 0;
    virtual void setFontSize(int points) = 0;
    virtual std::vector<std::string> lines() const = 0;
};

// Appends `lines` to `pane`, one a line.
inline void appendLines(ResultsPane& pane, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        pane.appendLine(line);
    }
}

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // A modal message with a fixed text; returns when the user has read it.
    virtual void showMessage(std::string_view text) = 0;
};

class MemoryResultsPane : public ResultsPane {
  public:
    void appendLine(std::string_view line) override { lines_.emplace_back(line); }
    void clear() override { lines_.clear(); }
    void setFontSize(int points) override { fontSize_ = points; }
    std::vector<std::string> lines() const override { return lines_; }
    int fontSize() const { return fontSize_; }

  private:
    std::vector<std::string> lines_;
    int fontSize_ = 0;
};

class RecordingMessageSink : public MessageSink {
  public:
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

} // namespace varenzo
