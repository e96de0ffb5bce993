#pragma once
// Hands a finished message to the local mail system through the sendmail interface.
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

namespace varenzo {

// How long sendmail may take to read the message and exit: one that hangs would otherwise
// keep the mail window waiting for good.
inline constexpr std::chrono::milliseconds SendmailTimeLimit{60'000};

// How a run of sendmail went.
struct SendmailResult {
    enum class Outcome {
        Sent,        // it read the whole message and exited 0
        NotStarted,  // the program could not be run: `code` is the errno
        Unread,      // it exited 0 without reading the whole message
        ExitStatus,  // it exited with the status `code`
        Signal,      // the signal `code` ended it
        TimedOut,    // it had not finished within the time limit and was killed
        Cancelled,   // the user stopped the sending; it was killed
        SystemError, // a pipe or a process could not be made: `code` is the errno
    };
    Outcome outcome = Outcome::SystemError;
    int code = 0;
    std::string errorOutput; // what it wrote on its standard error, the first few lines

    explicit operator bool() const { return outcome == Outcome::Sent; }
};

// Runs `program -t -i` (never through a shell) with `message` on its standard input, so that
// the recipients come from the message's own headers and a line holding a lone dot does not
// end it, and waits for it. Sent when the program ran, took the whole message and exited 0
// within `timeLimit`; past it, or as soon as `cancel` is set, the program and what it started
// are killed.
SendmailResult sendWithSendmail(const std::string& program, std::string_view message,
                                std::chrono::milliseconds timeLimit = SendmailTimeLimit,
                                const std::atomic<bool>* cancel = nullptr);

// What went wrong with `program`, as the mail window tells it; empty when it was sent.
std::string sendmailFailureText(const std::string& program, const SendmailResult& result);

} // namespace varenzo
