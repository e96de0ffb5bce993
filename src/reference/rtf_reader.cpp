#include "reference/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <utility>

#include "base/file_read.h"
#include "base/text_encoding.h"
#include "base/texts.h"

namespace varenzo {

namespace {

// Deeper groups are skipped whole: no real document comes near, and it bounds the stack.
constexpr std::size_t MaxGroupDepth = 256;
// Control-word parameters are 32-bit at most; longer digit strings saturate.
constexpr std::int64_t MaxParameter = 2147483647;
constexpr int DefaultHalfPoints = 24;
constexpr int MaxHalfPoints = 3276;
constexpr char32_t ReplacementCharacter = 0xFFFD;
// What one document may build: a damaged file with huge tables would otherwise take minutes
// and hundreds of MB. Reading stops at the first limit reached, and the document shows as far
// as it got. The coefficient tables hold a few dozen rows of a few cells.
constexpr std::size_t MaxTableRows = 10'000;    // in the whole document
constexpr std::size_t MaxCellsPerRow = 256;     // cells, and cell edges kept, of a row
constexpr std::size_t MaxBuiltBytes = 16 << 20; // text, and the records that hold it

// Destinations whose content is never text on the page.
constexpr std::string_view SkippedDestinations[] = {
    "colorschememapping",
    "colortbl",
    "datastore",
    "filetbl",
    "fldinst",
    "fonttbl",
    "footer",
    "footerf",
    "footerl",
    "footerr",
    "footnote",
    "header",
    "headerf",
    "headerl",
    "headerr",
    "info",
    "listoverridetable",
    "listtable",
    "nonshppict",
    "object",
    "pict",
    "revtbl",
    "rsidtbl",
    "stylesheet",
    "themedata",
    "xmlnstbl",
};

// Control words that stand for one character.
struct SpecialCharacter {
    std::string_view word;
    char32_t character;
};
constexpr std::array<SpecialCharacter, 13> SpecialCharacters = {{
    {"bullet", 0x2022},
    {"emdash", 0x2014},
    {"emspace", ' '},
    {"endash", 0x2013},
    {"enspace", ' '},
    {"ldblquote", 0x201C},
    {"line", '\n'},
    {"lquote", 0x2018},
    {"qmspace", ' '},
    {"rdblquote", 0x201D},
    {"rquote", 0x2019},
    {"tab", '\t'},
    {"zwnj", 0x200C},
}};

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = DefaultHalfPoints;
    bool operator==(const CharFormat&) const = default;
};

struct GroupState {
    CharFormat format;
    int unicodeSkip = 1; // \ucN: fallback characters that follow each \uN
    bool skip = false;   // inside a destination whose text is not shown
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool sameFormat(const RtfRun& run, const CharFormat& f) {
    return run.bold == f.bold && run.italic == f.italic && run.underline == f.underline &&
           run.pointSize == f.halfPoints / 2.0;
}

// 8-bit text of the document's code page to UTF-8. Windows-1252 is the usual one and is
// converted directly; others go through iconv, and one that iconv lacks reads as 1252.
class CodePageDecoder {
  public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    ~CodePageDecoder() { close(); }

    void setCodePage(std::int64_t codePage) {
        close();
        if (codePage != 1252 && codePage > 0) {
            std::string name = "CP" + std::to_string(codePage);
            cd_ = ::iconv_open("UTF-8", name.c_str());
        }
    }

    std::string decode(std::string_view bytes) {
        if (cd_ == Unset) {
            return cp1252ToUtf8(bytes);
        }
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        std::string in(bytes);
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        std::array<char, 256> buffer{};
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            std::size_t done = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer.data(), buffer.size() - outLeft);
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // A byte the code page does not define, or half a double-byte character.
                appendUtf8(out, ReplacementCharacter);
                ++inPtr;
                --inLeft;
                ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

  private:
    static inline const iconv_t Unset = reinterpret_cast<iconv_t>(-1);

    void close() {
        if (cd_ != Unset) {
            ::iconv_close(cd_);
            cd_ = Unset;
        }
    }

    iconv_t cd_ = Unset;
};

class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}

    RtfDocument read() {
        while (pos_ < in_.size() && !full_) {
            char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                if (closeGroup()) {
                    break; // the document's outer group has ended: what follows is not RTF
                }
            } else if (c == '\\') {
                ++pos_;
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                ++pos_; // line ends in RTF source carry no meaning
            } else {
                ++pos_;
                textByte(c);
            }
        }
        finish();
        return std::move(doc_);
    }

  private:
    bool skipping() const { return overflow_ > 0 || state_.skip; }

    void openGroup() {
        flushBytes();
        skipFallback_ = 0;
        if (overflow_ > 0 || stack_.size() >= MaxGroupDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
    }

    // Returns true when the outer group closes.
    bool closeGroup() {
        flushBytes();
        skipFallback_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        if (stack_.empty()) {
            return true;
        }
        state_ = stack_.back();
        stack_.pop_back();
        return stack_.empty();
    }

    // True when this character is one of the fallbacks that follow a \uN, and is dropped.
    bool consumeFallback() {
        if (skipFallback_ > 0) {
            --skipFallback_;
            return true;
        }
        return false;
    }

    void textByte(char c) {
        if (consumeFallback() || skipping()) {
            return;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            pendingBytes_ += c;
            return;
        }
        flushBytes();
        if (c == '\t') {
            appendText("\t");
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            appendText(std::string_view(&c, 1));
        }
    }

    void controlSequence() {
        if (pos_ >= in_.size()) {
            return;
        }
        char c = in_[pos_];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            hexEscape();
            return;
        }
        flushBytes();
        if (consumeFallback() || skipping()) {
            return;
        }
        switch (c) {
        case '*':
            state_.skip = true;
            break;
        case '\\':
        case '{':
        case '}':
            appendText(std::string_view(&c, 1));
            break;
        case '~':
            appendCharacter(0x00A0);
            break;
        case '_':
            appendText("-"); // a non-breaking hyphen; a plain one reads the same on screen
            break;
        case '\r':
        case '\n':
            endParagraph();
            break;
        default:
            break; // \- (optional hyphen) and symbols that show nothing
        }
    }

    void hexEscape() {
        int high = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
        int low = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
        if (high < 0 || low < 0) {
            return; // a broken escape: its characters read as ordinary text
        }
        pos_ += 2;
        if (consumeFallback() || skipping()) {
            return;
        }
        pendingBytes_ += static_cast<char>(high * 16 + low);
    }

    void controlWord() {
        std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            ++pos_;
        }
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParameter = false;
        bool negative = false;
        std::int64_t parameter = 0;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParameter = true;
            parameter = std::min(parameter * 10 + (in_[pos_] - '0'), MaxParameter);
            ++pos_;
        }
        if (negative) {
            parameter = -parameter;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_; // the delimiter belongs to the control word
        }
        flushBytes();
        if (word == "bin") {
            // Raw binary data follows; it is never text, whatever the state.
            std::int64_t length = hasParameter ? std::max<std::int64_t>(parameter, 0) : 0;
            pos_ += std::min<std::size_t>(static_cast<std::size_t>(length), in_.size() - pos_);
            return;
        }
        if (consumeFallback() || skipping()) {
            return;
        }
        apply(word, hasParameter, parameter);
    }

    void apply(std::string_view word, bool hasParameter, std::int64_t parameter) {
        const bool on = !hasParameter || parameter != 0;
        if (std::ranges::find(SkippedDestinations, word) != std::end(SkippedDestinations)) {
            state_.skip = true;
        } else if (word == "par") {
            endParagraph();
        } else if (word == "cell") {
            endCell();
        } else if (word == "row") {
            endRow();
        } else if (word == "trowd") {
            cellEdges_.clear();
        } else if (word == "cellx") {
            if (cellEdges_.size() < MaxCellsPerRow) { // edges of cells there cannot be
                cellEdges_.push_back(static_cast<int>(parameter));
            }
        } else if (word == "intbl") {
            inTable_ = true;
        } else if (word == "pard") {
            inTable_ = false;
        } else if (word == "plain") {
            state_.format = CharFormat{};
        } else if (word == "b") {
            state_.format.bold = on;
        } else if (word == "i") {
            state_.format.italic = on;
        } else if (word == "ulnone") {
            state_.format.underline = false;
        } else if (word.starts_with("ul") && word != "ulc") {
            // \ul and its styles (\uld, \uldb, \ulw, ...); \ulc is only the underline colour.
            state_.format.underline = on;
        } else if (word == "fs") {
            state_.format.halfPoints =
                hasParameter
                    ? static_cast<int>(std::clamp<std::int64_t>(parameter, 2, MaxHalfPoints))
                    : DefaultHalfPoints;
        } else if (word == "uc") {
            state_.unicodeSkip = static_cast<int>(std::max<std::int64_t>(parameter, 0));
        } else if (word == "u") {
            unicodeCharacter(parameter);
        } else if (word == "ansicpg") {
            decoder_.setCodePage(parameter);
        } else {
            for (const auto& special : SpecialCharacters) {
                if (special.word == word) {
                    appendCharacter(special.character);
                    break;
                }
            }
        }
    }

    // \uN gives a UTF-16 code unit as a signed 16-bit number; the fallback characters after
    // it are for readers that do not know \u.
    void unicodeCharacter(std::int64_t parameter) {
        auto unit = static_cast<char32_t>(((parameter % 65536) + 65536) % 65536);
        skipFallback_ = state_.unicodeSkip;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flushSurrogate();
            highSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_ == 0) {
                appendCharacter(ReplacementCharacter);
                return;
            }
            char32_t cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
            highSurrogate_ = 0;
            appendCharacter(cp);
            return;
        }
        if (unit >= 0x20 || unit == '\t' || unit == '\n') {
            appendCharacter(unit); // other control characters show nothing
        }
    }

    void flushSurrogate() {
        if (highSurrogate_ != 0) {
            highSurrogate_ = 0;
            appendCharacter(ReplacementCharacter);
        }
    }

    void flushBytes() {
        if (pendingBytes_.empty()) {
            return;
        }
        std::string text = decoder_.decode(pendingBytes_);
        pendingBytes_.clear();
        appendText(text);
    }

    void appendCharacter(char32_t cp) {
        std::string text;
        appendUtf8(text, cp);
        appendText(text);
    }

    // Counts `bytes` more of what the document holds; past the limit reading stops. False when
    // the limit was reached before: text is no longer taken, but what is open still closes.
    bool build(std::size_t bytes) {
        if (full_) {
            return false;
        }
        built_ += bytes;
        full_ = built_ > MaxBuiltBytes;
        return true;
    }

    void appendText(std::string_view text) {
        flushSurrogate();
        auto& runs = paragraph_.runs;
        const bool newRun = runs.empty() || !sameFormat(runs.back(), state_.format);
        if (!build(text.size() + (newRun ? sizeof(RtfRun) : 0))) {
            return;
        }
        if (newRun) {
            const CharFormat& f = state_.format;
            runs.push_back(RtfRun{{}, f.bold, f.italic, f.underline, f.halfPoints / 2.0});
        }
        runs.back().text += text;
    }

    void endParagraph() {
        flushSurrogate();
        build(sizeof(RtfBlock));
        if (inTable_) {
            cell_.paragraphs.push_back(std::exchange(paragraph_, {}));
            return;
        }
        closeTable();
        doc_.blocks.emplace_back(std::exchange(paragraph_, {}));
    }

    void endCell() {
        flushSurrogate();
        if (row_.cells.size() >= MaxCellsPerRow) {
            full_ = true;
            return;
        }
        build(sizeof(RtfTableCell) + sizeof(RtfParagraph));
        if (!paragraph_.runs.empty() || cell_.paragraphs.empty()) {
            cell_.paragraphs.push_back(std::exchange(paragraph_, {}));
        }
        row_.cells.push_back(std::exchange(cell_, {}));
    }

    void endRow() {
        if (!paragraph_.runs.empty() || !cell_.paragraphs.empty()) {
            endCell();
        }
        if (row_.cells.empty()) {
            return;
        }
        if (++rows_ > MaxTableRows) {
            full_ = true;
            row_ = {};
            return;
        }
        build(sizeof(RtfTableRow) + cellEdges_.size() * sizeof(int));
        row_.cellRightEdges = cellEdges_;
        table_.rows.push_back(std::exchange(row_, {}));
    }

    void closeTable() {
        if (!cell_.paragraphs.empty() || !row_.cells.empty()) {
            endRow();
        }
        if (!table_.rows.empty()) {
            doc_.blocks.emplace_back(std::exchange(table_, {}));
        }
    }

    // End of the document, or of what a damaged file holds of it.
    void finish() {
        flushBytes();
        flushSurrogate();
        if (!paragraph_.runs.empty()) {
            endParagraph();
        }
        closeTable();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    std::size_t overflow_ = 0; // groups opened past MaxGroupDepth
    GroupState state_;
    CodePageDecoder decoder_;
    std::string pendingBytes_; // \'hh bytes and 8-bit text not yet decoded
    int skipFallback_ = 0;
    char32_t highSurrogate_ = 0;

    std::size_t built_ = 0; // bytes of what the document holds, about
    std::size_t rows_ = 0;
    bool full_ = false; // a limit was reached: the rest is not read

    bool inTable_ = false;
    std::vector<int> cellEdges_;
    RtfParagraph paragraph_;
    RtfTableCell cell_;
    RtfTableRow row_;
    RtfTable table_;
    RtfDocument doc_;
};

bool startsAsRtf(std::string_view bytes) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(Bom)) {
        bytes.remove_prefix(Bom.size());
    }
    std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes.substr(first).starts_with("{\\rtf");
}

} // namespace

std::optional<RtfDocument> readRtf(std::string_view bytes, std::string* error) {
    if (!startsAsRtf(bytes)) {
        if (error != nullptr) {
            *error = std::string(text(TextId::NotRtfDocument));
        }
        return std::nullopt;
    }
    std::size_t start = bytes.find('{');
    return Reader(bytes.substr(start)).read();
}

std::optional<RtfDocument> loadRtfFile(const std::string& path, std::string* error) {
    FileRead file = readRegularFile(path, InputFileLimit);
    if (file.status != FileReadStatus::Read) {
        if (error != nullptr) {
            *error = readRefusal(path, file);
        }
        return std::nullopt;
    }
    std::string reason;
    std::optional<RtfDocument> document = readRtf(file.bytes, &reason);
    if (!document && error != nullptr) {
        *error = path + ": " + reason;
    }
    return document;
}

} // namespace varenzo
