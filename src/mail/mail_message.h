#pragma once
// Internet mail messages (RFC 5322 with MIME) built from what the mail window gathers. Nothing
// a user typed can become a header line of its own: header values lose their line breaks and
// are encoded and folded here.
#include <string>
#include <string_view>
#include <vector>

namespace varenzo {

struct MailAddress {
    std::string name;    // display name, UTF-8; may be empty
    std::string address; // a plain address: local@domain
};

struct MailAttachment {
    std::string fileName; // UTF-8, without directories
    std::string bytes;
};

struct MailMessage {
    std::string from; // a plain address
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> bcc;
    std::string subject; // UTF-8
    std::string body;    // UTF-8; lines may end in CR LF, LF or CR
    std::vector<MailAttachment> attachments;
};

// True when `address` is a bare addr-spec (local@domain, no display name, comment, blank or
// line break), so that it can stand alone in a header and reach no command line.
bool isPlainAddress(std::string_view address);

// The whole message with LF line ends, as the local sendmail interface takes it: text/plain in
// UTF-8 (quoted-printable), or multipart/mixed with the attachments in base64 when there are
// any. Date and Message-ID are stamped now.
std::string composeMailMessage(const MailMessage& message);

} // namespace varenzo
