// The mail composer on any texts the user could type or pick: the message has only the header
// fields the program writes, and no line longer than mail can carry.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "fuzz_support.h"
#include "mail/mail_message.h"

using namespace varenzo;

namespace {

constexpr std::string_view HeaderNames[] = {"From:",
                                            "To:",
                                            "Cc:",
                                            "Bcc:",
                                            "Subject:",
                                            "Date:",
                                            "Message-ID:",
                                            "MIME-Version:",
                                            "Content-Type:",
                                            "Content-Transfer-Encoding:",
                                            "Content-Disposition:"};

bool isKnownHeader(std::string_view line) {
    return std::ranges::any_of(HeaderNames,
                               [&](std::string_view name) { return line.starts_with(name); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    MailMessage message;
    message.from = "utente@example.org";
    std::string address = in.ConsumeRandomLengthString(80);
    if (!isPlainAddress(address)) {
        address = "autore@example.com";
    }
    fuzz::check(address.find_first_of(" \t\r\n<>,") == std::string::npos,
                "a plain address has nothing a header could be split at");
    message.to.push_back({in.ConsumeRandomLengthString(200), address});
    if (in.ConsumeBool()) {
        message.cc.push_back({in.ConsumeRandomLengthString(100), "copia@example.com"});
    }
    message.subject = in.ConsumeRandomLengthString(400);
    message.body = in.ConsumeRandomLengthString(2000);
    const int attachments = in.ConsumeIntegralInRange(0, 2);
    for (int i = 0; i < attachments; ++i) {
        MailAttachment attachment;
        attachment.fileName = in.ConsumeRandomLengthString(1500);
        attachment.bytes = in.ConsumeRandomLengthString(4000);
        message.attachments.push_back(std::move(attachment));
    }

    const std::string mail = composeMailMessage(message);
    bool inHeader = true;
    bool inPartHead = false;
    std::size_t start = 0;
    while (start < mail.size()) {
        const std::size_t end = std::min(mail.find('\n', start), mail.size());
        const std::string_view line = std::string_view(mail).substr(start, end - start);
        fuzz::check(line.size() <= 998, "no line passes 998 characters");
        fuzz::check(line.find('\r') == std::string_view::npos, "no stray carriage return");
        if (inHeader || inPartHead) {
            if (line.empty()) {
                inHeader = inPartHead = false;
            } else {
                fuzz::check(line[0] == ' ' || isKnownHeader(line),
                            "only the program's own header fields");
            }
        } else if (line.starts_with("--=_varenzo_")) {
            inPartHead = !line.ends_with("--");
        }
        start = end + 1;
    }
    fuzz::check(!mail.empty() && mail.back() == '\n', "the message ends with its line");
    return 0;
}
