#include "mail/mail_message.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <unistd.h>

namespace varenzo {

namespace {

// Header lines are kept to this many characters where the text allows (RFC 5322 2.1.1).
constexpr std::size_t FoldWidth = 78;
// Longest word written as it is; a longer one goes in encoded words, which fold.
constexpr std::size_t LongestPlainWord = 60;
// UTF-8 bytes per encoded word: 45 bytes are 60 base64 characters, so a word with its
// "=?UTF-8?B?...?=" stays within the 75 characters RFC 2047 allows.
constexpr std::size_t EncodedWordBytes = 45;
// Encoded body lines are at most 76 characters (RFC 2045 6.7 and 6.8).
constexpr std::size_t BodyLineWidth = 76;

constexpr std::string_view Base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view HexDigits = "0123456789ABCDEF";

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// RFC 5322 atext: what a word of a display name may hold unquoted.
bool isAtext(char c) {
    return isAsciiLetterOrDigit(c) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// A conservative local part: no '|' or '/', which some mail systems read as a pipe or a file.
bool isLocalPartCharacter(char c) {
    return c == '.' || (isAtext(c) && c != '|' && c != '/');
}

bool isDomainLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
        return false;
    }
    for (char c : label) {
        if (!isAsciiLetterOrDigit(c) && c != '-') {
            return false;
        }
    }
    return true;
}

void appendBase64(std::string& out, std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                          static_cast<unsigned char>(bytes[i + 2]);
        out += Base64Digits[(n >> 18) & 63];
        out += Base64Digits[(n >> 12) & 63];
        out += Base64Digits[(n >> 6) & 63];
        out += Base64Digits[n & 63];
    }
    if (i < bytes.size()) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += Base64Digits[(n >> 18) & 63];
        out += Base64Digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Base64Digits[(n >> 6) & 63] : '=';
        out += '=';
    }
}

std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    appendBase64(out, bytes);
    return out;
}

// Bytes per base64 line: 57 bytes are BodyLineWidth characters.
constexpr std::size_t Base64LineBytes = BodyLineWidth / 4 * 3;

// Characters of `bytes` in base64 lines, line ends included.
std::size_t base64LinesSize(std::size_t bytes) {
    return (bytes + 2) / 3 * 4 + (bytes + Base64LineBytes - 1) / Base64LineBytes;
}

// Base64 in lines of BodyLineWidth characters, each ended by LF, straight onto `out`: an
// attachment is never held a second time in between.
void appendBase64Lines(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += Base64LineBytes) {
        appendBase64(out, bytes.substr(i, Base64LineBytes));
        out += '\n';
    }
}

// Line breaks and other control characters out of a header value: each becomes a blank.
std::string headerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
    return out;
}

bool isPrintableAscii(std::string_view text) {
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            return false;
        }
    }
    return true;
}

// True when a word of a header value can be written as it is: printable ASCII (atext only,
// in a display name), not too long to fold, and nothing a reader would take for an encoded
// word.
bool isPlainWord(std::string_view word, bool inPhrase) {
    if (word.size() > LongestPlainWord || word.find("=?") != std::string_view::npos) {
        return false;
    }
    for (char c : word) {
        auto b = static_cast<unsigned char>(c);
        if (inPhrase ? !isAtext(c) : (b <= 0x20 || b >= 0x7F)) {
            return false;
        }
    }
    return true;
}

// Length of the piece of `text` that goes in one encoded word: at most `limit` bytes, ending
// on a UTF-8 character boundary (at least one byte, so that a broken sequence still moves on),
// and after a blank when there is one in its second half. Readers that wrongly keep the
// folding between encoded words then still split the text only where it had a blank.
std::size_t encodedWordPiece(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t blank = text.substr(0, limit).rfind(' ');
    if (blank != std::string_view::npos && blank >= limit / 2) {
        return blank + 1;
    }
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n > 0 ? n : limit;
}

// RFC 2047 encoded words separated by folding white space.
std::string encodedWords(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        std::size_t n = encodedWordPiece(text, EncodedWordBytes);
        if (!out.empty()) {
            out += "\n ";
        }
        out += "=?UTF-8?B?" + base64(text.substr(0, n)) + "?=";
        text.remove_prefix(n);
    }
    return out;
}

// A header value as words: those that can stay as they are do, each run of the others
// becomes encoded words (so the blanks between plain words stay visible to every reader), and
// lines are folded at blanks to stay within FoldWidth. `used` is what the line already holds.
std::string headerWords(std::string_view text, bool inPhrase, std::size_t used) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    std::size_t column = used;
    for (std::size_t i = 0; i < words.size();) {
        const bool first = i == 0;
        std::string token;
        if (isPlainWord(words[i], inPhrase)) {
            token = words[i++];
        } else {
            const char* runStart = words[i].data();
            std::size_t last = i;
            while (last + 1 < words.size() && !isPlainWord(words[last + 1], inPhrase)) {
                ++last;
            }
            const char* stop = words[last].data() + words[last].size();
            token =
                encodedWords(std::string_view(runStart, static_cast<std::size_t>(stop - runStart)));
            i = last + 1;
        }
        if (!first) {
            const std::size_t width = std::min(token.find('\n'), token.size());
            if (column + 1 + width > FoldWidth) {
                out += '\n';
                column = 0;
            }
            out += ' ';
            ++column;
        }
        out += token;
        const std::size_t lastBreak = token.rfind('\n');
        column =
            lastBreak == std::string::npos ? column + token.size() : token.size() - lastBreak - 1;
    }
    return out;
}

// An unstructured header field (Subject): "Name: value" and its LF.
std::string unstructuredField(std::string_view name, std::string_view value) {
    const std::string field = std::string(name) + ": ";
    return field + headerWords(headerText(value), false, field.size()) + "\n";
}

// A display name: a quoted string when it is plain ASCII, otherwise words and encoded words.
std::string displayName(std::string_view name, std::size_t used) {
    const std::string clean = headerText(name);
    if (!isPrintableAscii(clean) || clean.find("=?") != std::string::npos) {
        return headerWords(clean, true, used);
    }
    std::string out = "\"";
    for (char c : clean) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string addressField(std::string_view name, const std::vector<MailAddress>& list) {
    std::string field = std::string(name) + ":";
    for (std::size_t i = 0; i < list.size(); ++i) {
        field += i == 0 ? " " : ",\n ";
        if (!list[i].name.empty()) {
            field += displayName(list[i].name, 1) + "\n ";
        }
        field += "<" + list[i].address + ">";
    }
    return field + "\n";
}

// The Date field's value, in English names whatever the locale (RFC 5322 3.3).
std::string dateValue(std::time_t now) {
    static constexpr std::array<const char*, 7> Days = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> Months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    ::localtime_r(&now, &local);
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    offset = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  Days[local.tm_wday], local.tm_mday, Months[local.tm_mon], local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60, offset % 60);
    return text;
}

std::string randomHex(std::size_t digits) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string out;
    while (out.size() < digits) {
        out += HexDigits[generator() % 16];
    }
    return out;
}

// Quoted-printable text with LF line ends; the text's own line ends (CR LF, LF or CR) become
// hard line breaks.
std::string quotedPrintable(std::string_view text) {
    std::string out;
    std::string line;
    auto endLine = [&] {
        // Blanks at the end of a line would be lost in transit.
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            char last = line.back();
            line.pop_back();
            line += '=';
            line += HexDigits[static_cast<unsigned char>(last) >> 4];
            line += HexDigits[static_cast<unsigned char>(last) & 15];
        }
        out += line;
        out += '\n';
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            endLine();
            continue;
        }
        auto b = static_cast<unsigned char>(c);
        std::string token;
        if ((b >= 33 && b <= 126 && c != '=') || c == ' ' || c == '\t') {
            token = c;
        } else {
            token = {'=', HexDigits[b >> 4], HexDigits[b & 15]};
        }
        // Room for the token and a soft break's '=' (a trailing blank may still grow to 3).
        if (line.size() + token.size() + 3 > BodyLineWidth) {
            out += line;
            out += "=\n";
            line.clear();
        }
        line += token;
    }
    if (!line.empty()) {
        endLine();
    }
    return out;
}

std::string percentEncoded(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (isAsciiLetterOrDigit(c) ||
            std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += HexDigits[b >> 4];
            out += HexDigits[b & 15];
        }
    }
    return out;
}

// Characters of a file name piece in one line of the Content-Disposition field.
constexpr std::size_t FileNamePieceWidth = 48;

// The Content-Disposition field of an attachment: a quoted file name when it is plain ASCII,
// otherwise its UTF-8 bytes percent-encoded as RFC 2231 sets out. A name too long for one line
// goes in numbered pieces, a line each (RFC 2231 section 3), never cut inside a character:
// readers decode each piece on its own.
std::string dispositionField(std::string_view fileName) {
    const std::string clean = headerText(fileName);
    const bool quoted = isPrintableAscii(clean) && clean.find_first_of("\"\\") == std::string::npos;
    const std::string charset = quoted ? "" : "UTF-8''";
    const std::string name = quoted ? clean : percentEncoded(clean);
    std::string field = "Content-Disposition: attachment;\n";
    if (name.size() <= FileNamePieceWidth) {
        return field +
               (quoted ? " filename=\"" + name + "\"\n" : " filename*=" + charset + name + "\n");
    }
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < clean.size();) {
        std::size_t length = 1;
        while (i + length < clean.size() &&
               (static_cast<unsigned char>(clean[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string_view character = std::string_view(clean).substr(i, length);
        const std::string written = quoted ? std::string(character) : percentEncoded(character);
        if (pieces.back().size() + written.size() > FileNamePieceWidth) {
            pieces.emplace_back();
        }
        pieces.back() += written;
        i += length;
    }
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        field += " filename*" + std::to_string(n);
        field += quoted ? "=\"" + pieces[n] + "\"" : "*=" + (n == 0 ? charset : "") + pieces[n];
        field += n + 1 < pieces.size() ? ";\n" : "\n";
    }
    return field;
}

std::string textPart() {
    return "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: quoted-printable\n";
}

} // namespace

bool isPlainAddress(std::string_view address) {
    if (address.size() > 254) {
        return false;
    }
    std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    std::string_view local = address.substr(0, at);
    std::string_view domain = address.substr(at + 1);
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : local) {
        if (!isLocalPartCharacter(c)) {
            return false;
        }
    }
    std::size_t start = 0;
    while (true) {
        std::size_t dot = domain.find('.', start);
        if (!isDomainLabel(domain.substr(start, dot - start))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

std::string composeMailMessage(const MailMessage& message) {
    const std::time_t now = std::time(nullptr);
    const std::string domain = message.from.substr(message.from.find('@') + 1);

    std::string out = "From: <" + message.from + ">\n";
    if (!message.to.empty()) {
        out += addressField("To", message.to);
    }
    if (!message.cc.empty()) {
        out += addressField("Cc", message.cc);
    }
    if (!message.bcc.empty()) {
        out += addressField("Bcc", message.bcc); // sendmail -t delivers to it and drops it
    }
    out += unstructuredField("Subject", message.subject);
    out += "Date: " + dateValue(now) + "\n";
    out += "Message-ID: <" + std::to_string(now) + "." + std::to_string(::getpid()) + "." +
           randomHex(16) + "@" + domain + ">\n";
    out += "MIME-Version: 1.0\n";

    if (message.attachments.empty()) {
        return out + textPart() + "\n" + quotedPrintable(message.body);
    }

    // "=_" never appears in quoted-printable or base64 text, so no part can hold the boundary.
    const std::string boundary = "=_varenzo_" + randomHex(24);
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    // The line break before a boundary belongs to the boundary: the blank line keeps the
    // text's own last line break.
    out += "--" + boundary + "\n" + textPart() + "\n" + quotedPrintable(message.body) + "\n";
    // Each attachment's head first, then room for the whole message at once, so that the
    // message never grows by copying what it already holds.
    std::vector<std::string> heads;
    std::size_t size = out.size() + boundary.size() + 5;
    for (const auto& attachment : message.attachments) {
        heads.push_back("--" + boundary + "\nContent-Type: application/octet-stream\n" +
                        dispositionField(attachment.fileName) +
                        "Content-Transfer-Encoding: base64\n\n");
        size += heads.back().size() + base64LinesSize(attachment.bytes.size());
    }
    out.reserve(size);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        out += heads[i];
        appendBase64Lines(out, message.attachments[i].bytes);
    }
    out += "--" + boundary + "--\n";
    return out;
}

} // namespace varenzo
