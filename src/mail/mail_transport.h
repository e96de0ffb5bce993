#pragma once
// Hands a finished message to the local mail system through the sendmail interface.
#include <string>
#include <string_view>

namespace varenzo {

// Runs `program -t -i` (never through a shell) with `message` on its standard input, so that
// the recipients come from the message's own headers and a line holding a lone dot does not
// end it, and waits for it. True when the program ran, took the whole message and exited 0.
bool sendWithSendmail(const std::string& program, std::string_view message);

} // namespace varenzo
