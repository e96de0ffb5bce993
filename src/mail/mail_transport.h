#pragma once
// Hands a finished message to the local mail system through the sendmail interface.
#include <chrono>
#include <string>
#include <string_view>

namespace varenzo {

// How long sendmail may take to read the message and exit: one that hangs would otherwise
// keep the mail window waiting for good.
inline constexpr std::chrono::milliseconds SendmailTimeLimit{60'000};

// Runs `program -t -i` (never through a shell) with `message` on its standard input, so that
// the recipients come from the message's own headers and a line holding a lone dot does not
// end it, and waits for it. True when the program ran, took the whole message and exited 0
// within `timeLimit`; past it the program and what it started are killed.
bool sendWithSendmail(const std::string& program, std::string_view message,
                      std::chrono::milliseconds timeLimit = SendmailTimeLimit);

} // namespace varenzo
