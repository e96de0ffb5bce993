#include "catalogue/archive_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/system_error.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/section_families.h"

namespace varenzo {

namespace {

constexpr std::size_t DecimalLineWidth = 80; // characters of a decimal line that count
constexpr int SpecialValueWidth = 7;         // characters of a special-section value line
constexpr std::size_t QuotedWidth = 30;      // characters of a bad line that a message quotes
constexpr std::size_t ProblemsShown = 8;     // lines a message lists before it counts the rest
constexpr std::size_t RangesShown = 12;      // runs of changed lines a question names
constexpr std::string_view Blanks = " \t";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(Blanks) - first + 1);
}

// Why a line cannot be read: a whole-number line's field holds 0 to `wholeMax`, a decimal line
// (`wholeMax` 0) any size.
std::string faultText(ValueFault fault, std::uint32_t wholeMax) {
    switch (fault) {
    case ValueFault::NotANumber:
        return std::string(text(TextId::FaultNotANumber));
    case ValueFault::NotWhole:
        return std::string(text(TextId::FaultNotWhole));
    case ValueFault::OutOfRange:
        if (wholeMax == 0) {
            return std::string(text(TextId::FaultImpossibleSize));
        }
        return std::string(text(TextId::FaultWholeOutOfRange)) + std::to_string(wholeMax);
    case ValueFault::None:
        break;
    }
    return {};
}

// The lines of an archive file, taken one after another; past the end every line is empty,
// so a short file leaves empty names and zero numbers. What cannot be read is noted with its
// line.
class ArchiveReader {
  public:
    explicit ArchiveReader(std::string_view bytes) : lines_(splitLines(bytes)) {}

    bool atEnd() const { return next_ >= lines_.size(); }
    // The number, from 1, of the line read last.
    std::size_t lineNumber() const { return next_; }
    // The line after the one read last, without taking it.
    std::string_view peek(std::size_t ahead = 0) const {
        return next_ + ahead < lines_.size() ? std::string_view(lines_[next_ + ahead])
                                             : std::string_view();
    }

    // A text line: its first `width` characters (bytes of the 8-bit file), as UTF-8.
    std::string text(std::size_t width) { return cp1252ToUtf8(line().substr(0, width)); }
    std::string_view raw() { return line(); }
    // A value line as `field`; false, with the problem noted, when it cannot be read.
    bool decimal(double& into, TextId field) {
        const std::string_view l = line();
        const LineValue<double> v = readDecimalLine(l);
        into = v.value;
        return noteFault(v.fault, field, 0);
    }
    template <class T> bool whole(T& into, TextId field) {
        const LineValue<std::uint16_t> v = readWholeNumberLine(line());
        into = v.value;
        return noteFault(v.fault, field, ChannelValueMax);
    }
    bool specialValue(std::uint32_t& into, TextId field) {
        const LineValue<std::uint32_t> v = readSpecialValueLine(line());
        into = v.value;
        return noteFault(v.fault, field, SpecialValueMax);
    }

    // Notes a problem with line `line`: "riga 6, <field>: "<text>" <why>", the line's text
    // quoted when `quote`.
    void problem(std::size_t line, std::string_view field, std::string_view why,
                 bool quote = true) {
        std::string what = std::string(varenzo::text(TextId::ArchiveLine)) + std::to_string(line);
        if (!field.empty()) {
            what += ", " + std::string(field);
        }
        what += ": ";
        if (quote && line <= lines_.size()) {
            what += '"' + firstCharacters(cp1252ToUtf8(lines_[line - 1]), QuotedWidth) + "\" ";
        }
        what += why;
        parse_.problems.push_back({line, std::move(what)});
    }

    // Notes the lines after the last entry of a file of fixed length that hold anything.
    void noteLinesAfterLastEntry() {
        while (!atEnd()) {
            if (!trimmed(line()).empty()) {
                problem(next_, {}, varenzo::text(TextId::FaultAfterLastEntry));
            }
        }
    }

    void entryRead(bool hasContent) { parse_.entriesRead += hasContent ? 1 : 0; }
    // Notes line `line` as a side angle that makes no section, when it is the first.
    void unusableAngle(std::size_t line) {
        if (parse_.firstUnusableAngleLine == 0) {
            parse_.firstUnusableAngleLine = line;
        }
    }
    ArchiveParse result() {
        std::ranges::stable_sort(parse_.problems, {}, &ArchiveProblem::line);
        return std::move(parse_);
    }

  private:
    std::string_view line() {
        if (atEnd()) {
            ++next_; // the line numbers go on past the end
            return {};
        }
        return lines_[next_++];
    }
    bool noteFault(ValueFault fault, TextId field, std::uint32_t wholeMax) {
        if (fault == ValueFault::None) {
            return true;
        }
        problem(next_, varenzo::text(field), faultText(fault, wholeMax));
        return false;
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    ArchiveParse parse_;
};

// The bytes of an archive as 8-bit text: an editor that saved the file as UTF-8 marked it with
// a byte-order mark, and the names then come back to Windows-1252.
std::string archiveText(std::string_view bytes) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(Bom)) {
        return utf8ToCp1252(bytes.substr(Bom.size()));
    }
    return std::string(bytes);
}

// A size that a section can have: finite and not negative.
bool isPossibleSize(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// What loading some archives found, told in one message at the end.
class LoadReport {
  public:
    explicit LoadReport(const CatalogueState& state) : state_(state) {}

    void missing(std::string_view name) { missing_.emplace_back(name); }
    void line(std::string message) { messages_.push_back(std::move(message)); }

    void show(MessageSink& sink) const {
        std::vector<std::string> paragraphs;
        if (missing_.size() == 1) {
            // one file: its own message, naming where it was looked for
            paragraphs.push_back(std::string(text(TextId::MissingFilePrefix)) +
                                 state_.dataPath(missing_[0]) +
                                 std::string(text(TextId::MissingFileSuffix)));
        } else if (!missing_.empty()) {
            std::string list;
            for (const std::string& name : missing_) {
                list += (list.empty() ? "" : ", ") + name;
            }
            paragraphs.push_back(std::string(text(TextId::MissingArchivesInFolder)) +
                                 state_.ProgramDirectory +
                                 std::string(text(TextId::MissingArchivesList)) + list);
        }
        paragraphs.insert(paragraphs.end(), messages_.begin(), messages_.end());
        if (paragraphs.empty()) {
            return;
        }
        std::string all;
        for (const std::string& p : paragraphs) {
            all += (all.empty() ? "" : "\n\n") + p;
        }
        sink.showMessage(all);
    }

  private:
    const CatalogueState& state_;
    std::vector<std::string> missing_;
    std::vector<std::string> messages_;
};

// Line ranges as "3, 7–9, 12", the first RangesShown of them.
std::string rangesText(const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
    std::string out;
    for (std::size_t i = 0; i < std::min(ranges.size(), RangesShown); ++i) {
        out += (i == 0 ? "" : ", ") + std::to_string(ranges[i].first);
        if (ranges[i].second != ranges[i].first) {
            out += "–" + std::to_string(ranges[i].second);
        }
    }
    if (ranges.size() > RangesShown) {
        out += ", …";
    }
    return out;
}

// The message for a file read with problems: the first of them one a line, then the count of
// the others' lines.
std::string problemsMessage(const std::string& path, const ArchiveParse& parse) {
    std::string message = std::string(text(TextId::ArchiveFilePrefix)) + path +
                          std::string(text(parse.entriesRead == 0 ? TextId::ArchiveNotValid
                                                                  : TextId::ArchiveHasBadLines));
    const std::size_t shown = std::min(parse.problems.size(), ProblemsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        message += "\n" + parse.problems[i].what;
    }
    if (parse.problems.size() > shown) {
        std::vector<std::pair<std::size_t, std::size_t>> rest;
        for (std::size_t i = shown; i < parse.problems.size(); ++i) {
            const std::size_t line = parse.problems[i].line;
            if (!rest.empty() && (rest.back().second == line || rest.back().second + 1 == line)) {
                rest.back().second = line;
            } else {
                rest.emplace_back(line, line);
            }
        }
        message += "\n" + std::string(text(TextId::ArchiveMoreLines)) + rangesText(rest);
    }
    return message;
}

// Reads archive `name` with `read` (which fills the table only when it is called), tells the
// report what went wrong and remembers what the file held.
template <class Read>
void loadArchive(CatalogueState& state, std::string_view name, LoadReport& report, Read read) {
    const std::string path = state.dataPath(name);
    FileRead file = readRegularFile(path, InputFileLimit);
    switch (file.status) {
    case FileReadStatus::Read:
        break;
    case FileReadStatus::Missing:
        report.missing(name);
        break;
    case FileReadStatus::NotRegular:
        report.line(path + ": " + std::string(text(TextId::ArchiveNotAFile)));
        break;
    case FileReadStatus::TooLarge:
        report.line(tooLargeRefusal(path, InputFileLimit));
        break;
    case FileReadStatus::Failed:
        report.line(path + ": " + systemErrorText(file.error));
        break;
    }
    ArchiveReading reading;
    reading.readPath = path;
    reading.savePath = state.savePath(name);
    if (file.status == FileReadStatus::Read) {
        const ArchiveParse parse = read(archiveText(file.bytes));
        if (!parse.problems.empty()) {
            report.line(problemsMessage(path, parse));
        }
        if (parse.firstUnusableAngleLine != 0) {
            report.line(path + ": " + std::string(text(TextId::UnusableAngleRow)) +
                        std::to_string(parse.firstUnusableAngleLine) + "!");
        }
        reading.problems = parse.problems;
        reading.readBytes = std::move(file.bytes);
    }
    if (reading.savePath == reading.readPath) {
        if (file.status == FileReadStatus::Read) {
            reading.savedBytes = reading.readBytes;
        }
    } else {
        reading.savedBytes = readWholeFile(reading.savePath);
    }
    state.archivesRead[std::string(name)] = std::move(reading);
}

void loadPipes(CatalogueState& state, LoadReport& report) {
    loadArchive(state, texts::PipeFile, report, [&](std::string_view bytes) {
        std::vector<PipeSection> pipes;
        ArchiveParse parse = readPipeTable(bytes, pipes);
        state.SectionTables.pipes = std::move(pipes);
        return parse;
    });
}

void loadSeries(CatalogueState& state, LoadReport& report) {
    loadArchive(state, texts::SeriesFile, report, [&](std::string_view bytes) {
        std::vector<PipeSeries> series;
        ArchiveParse parse = readPipeSeries(bytes, series);
        state.SectionTables.series = std::move(series);
        return parse;
    });
}

void loadChannels(CatalogueState& state, LoadReport& report) {
    loadArchive(state, texts::RectangularFile, report, [&](std::string_view bytes) {
        return readChannelFile(bytes, state.SectionTables.rectangular);
    });
    loadArchive(state, texts::TrapezoidalFile, report, [&](std::string_view bytes) {
        return readChannelFile(bytes, state.SectionTables.trapezoidal);
    });
}

void loadSpecial(CatalogueState& state, LoadReport& report) {
    loadArchive(state, texts::SpecialFile, report, [&](std::string_view bytes) {
        return readSpecialSections(bytes, state.SectionTables.special);
    });
}

void loadSurveyed(CatalogueState& state, LoadReport& report) {
    loadArchive(state, texts::SurveyedFile, report, [&](std::string_view bytes) {
        return readSurveyedSections(bytes, state.SectionTables.surveyed);
    });
}

template <class Load> void loadAndTell(CatalogueState& state, MessageSink& messages, Load load) {
    LoadReport report(state);
    load(state, report);
    report.show(messages);
}

// In the order of SectionArchive.
constexpr std::array<void (*)(CatalogueState&, LoadReport&), SectionArchiveCount> ArchiveLoaders = {
    loadPipes, loadSeries, loadChannels, loadSpecial, loadSurveyed};

// Whether a line is a point line of "rilevate.txt".
bool isPointLine(std::string_view line) {
    return readSurveyPointLine(line).has_value();
}

// Whether a line reads as a count: a whole number, as the line after a section's name holds.
bool isCountLine(std::string_view line) {
    return !trimmed(line).empty() && readWholeNumberLine(line).fault == ValueFault::None;
}

// A whole-number line whose field holds 0 to `max`.
LineValue<std::uint32_t> readWholeNumber(std::string_view line, std::uint32_t max) {
    const std::string_view text = trimmed(line);
    std::size_t i = 0;
    std::uint32_t value = 0;
    bool tooLarge = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        if (value > max) {
            tooLarge = true;
            value = max + 1; // stays above the range however many digits follow
        }
    }
    if (text.empty()) {
        return {};
    }
    const bool digits = i > 0;
    bool fraction = false; // a fraction of digits other than zeros
    if (digits && i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            fraction = fraction || text[i] != '0';
        }
    }
    if (!digits || i != text.size()) {
        const bool negative = text[0] == '-' && text.size() > 1 && isDigit(text[1]);
        return {0, negative ? ValueFault::OutOfRange : ValueFault::NotANumber};
    }
    if (tooLarge) {
        return {0, ValueFault::OutOfRange};
    }
    if (fraction) {
        return {0, ValueFault::NotWhole};
    }
    return {value, ValueFault::None};
}

} // namespace

LineValue<double> readDecimalLine(std::string_view line) {
    std::string text(trimmed(line.substr(0, DecimalLineWidth)));
    if (text.empty()) {
        return {};
    }
    std::replace(text.begin(), text.end(), ',', '.');
    std::size_t i = 0;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    // A number starts with a digit or a point; this also keeps from_chars off "inf" and "nan".
    if (i == text.size() || !(isDigit(text[i]) || text[i] == '.')) {
        return {0.0, ValueFault::NotANumber};
    }
    double value = 0.0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data() + i, last, value);
    if (ec == std::errc::result_out_of_range) {
        return {0.0, ValueFault::OutOfRange};
    }
    if (ec != std::errc{} || end != last) {
        return {0.0, ValueFault::NotANumber};
    }
    return {negative ? -value : value, ValueFault::None};
}

LineValue<std::uint16_t> readWholeNumberLine(std::string_view line) {
    const LineValue<std::uint32_t> v = readWholeNumber(line, ChannelValueMax);
    return {static_cast<std::uint16_t>(v.value), v.fault};
}

LineValue<std::uint32_t> readSpecialValueLine(std::string_view line) {
    return readWholeNumber(line, SpecialValueMax);
}

bool isStorableWholeNumber(std::string_view cell, std::uint32_t max) {
    return readWholeNumber(cell, max).fault == ValueFault::None;
}

ArchiveParse readPipeTable(std::string_view bytes, std::vector<PipeSection>& pipes) {
    ArchiveReader file(bytes);
    // The count is fixed: a short file still gives 624 pipes, the missing ones empty.
    pipes.assign(PipeCount, PipeSection{});
    for (PipeSection& pipe : pipes) {
        pipe.name = file.text(NameWidth);
        bool good = true;
        for (auto [diameter, field] :
             {std::pair{&pipe.outerDiameter, TextId::FieldOuterDiameter},
              std::pair{&pipe.innerDiameter, TextId::FieldInnerDiameter}}) {
            if (!file.decimal(*diameter, field)) {
                good = false;
            } else if (!isPossibleSize(*diameter)) {
                file.problem(file.lineNumber(), text(field), text(TextId::FaultImpossibleSize));
                good = false;
            }
        }
        good = file.whole(pipe.series, TextId::FieldSeriesNumber) && good;
        if (!good) {
            pipe = PipeSection{};
        }
        file.entryRead(good && pipe != PipeSection{});
    }
    file.noteLinesAfterLastEntry();
    return file.result();
}

ArchiveParse readPipeSeries(std::string_view bytes, std::vector<PipeSeries>& series) {
    ArchiveReader file(bytes);
    // Records follow until the end of the file; a trailing empty line makes one more, empty
    // series. Records beyond the table's room are not read.
    series.clear();
    while (!file.atEnd() && series.size() < static_cast<std::size_t>(PipeSeriesCapacity)) {
        PipeSeries s;
        s.name = file.text(SeriesNameWidth);
        bool good = file.decimal(s.decimal1, TextId::FieldSeriesDecimal);
        good = file.decimal(s.decimal2, TextId::FieldSeriesDecimal) && good;
        good = file.whole(s.whole1, TextId::FieldSeriesWhole) && good;
        good = file.whole(s.whole2, TextId::FieldSeriesWhole) && good;
        if (!good) {
            s = PipeSeries{};
        }
        file.entryRead(good && !s.name.empty());
        series.push_back(std::move(s));
    }
    return file.result();
}

ArchiveParse readChannelFile(std::string_view bytes,
                             std::array<ChannelSection, ChannelCount>& table) {
    ArchiveReader file(bytes);
    // The file's line order (b, alfa, h max) differs from the record's field order.
    for (ChannelSection& channel : table) {
        bool good = file.whole(channel.width, TextId::EditorHeaderWidth);
        good = file.whole(channel.sideAngle, TextId::EditorHeaderAngle) && good;
        const std::size_t angleLine = file.lineNumber();
        good = file.whole(channel.maxDepth, TextId::EditorHeaderMaxDepth) && good;
        if (!good) {
            channel = ChannelSection{};
        } else if (!usableSideAngle(channel.sideAngle)) {
            file.unusableAngle(angleLine);
        }
        file.entryRead(good && channel.width > 0);
    }
    file.noteLinesAfterLastEntry();
    return file.result();
}

std::optional<std::pair<std::size_t, std::size_t>>
firstEmptySpecialValue(const std::array<SpecialPoint, SpecialRowCount>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::uint32_t values[] = {rows[r].depth, rows[r].perimeter, rows[r].area};
        if (std::ranges::all_of(values, [](std::uint32_t v) { return v == 0; })) {
            continue; // a row not in use
        }
        for (std::size_t c = 0; c < 3; ++c) {
            if (values[c] == 0) {
                return std::pair{r, c};
            }
        }
    }
    return std::nullopt;
}

ArchiveParse readSpecialSections(std::string_view bytes,
                                 std::array<SpecialSection, SpecialCount>& table) {
    ArchiveReader file(bytes);
    // All the value lines come first, section by section and row by row, then the names.
    std::array<bool, SpecialCount> good{};
    for (std::size_t s = 0; s < table.size(); ++s) {
        good[s] = true;
        for (SpecialPoint& row : table[s].rows) {
            good[s] = file.specialValue(row.depth, TextId::EditorHeaderDepth) && good[s];
            good[s] = file.specialValue(row.perimeter, TextId::EditorHeaderPerimeter) && good[s];
            good[s] = file.specialValue(row.area, TextId::EditorHeaderArea) && good[s];
        }
        if (const auto empty = good[s] ? firstEmptySpecialValue(table[s].rows) : std::nullopt) {
            constexpr TextId Fields[] = {TextId::EditorHeaderDepth, TextId::EditorHeaderPerimeter,
                                         TextId::EditorHeaderArea};
            const std::size_t line = (s * SpecialRowCount + empty->first) * 3 + empty->second + 1;
            file.problem(line, text(Fields[empty->second]), text(TextId::EmptySpecialCell));
            good[s] = false;
        }
    }
    for (std::size_t s = 0; s < table.size(); ++s) {
        table[s].name = file.text(NameWidth);
        if (!good[s]) {
            table[s] = SpecialSection{};
        }
        file.entryRead(good[s] && !table[s].name.empty());
    }
    file.noteLinesAfterLastEntry();
    return file.result();
}

ArchiveParse readSurveyedSections(std::string_view bytes,
                                  std::array<SurveyedSection, SurveyedCount>& table) {
    ArchiveReader file(bytes);
    table = {};
    for (SurveyedSection& section : table) {
        if (file.atEnd()) {
            break;
        }
        section.name = file.text(SurveyedNameWidth);
        const std::string_view countText = file.raw();
        const std::size_t countLine = file.lineNumber();
        const LineValue<std::uint16_t> count = readWholeNumberLine(countText);
        if (count.fault == ValueFault::None && count.value == 0 && section.name.empty()) {
            continue; // a free entry
        }
        const bool countUsable = count.fault == ValueFault::None &&
                                 count.value >= SurveyPointsMin && count.value <= SurveyPointsMax;
        // The point lines: as many as the count says, unless the next section's name and count
        // come first; a line among them that is no point is a damaged point. Point lines beyond
        // the count belong to this section too: the next section starts after them.
        std::vector<SurveyPoint> points;
        std::size_t badPointLine = 0;
        std::size_t pointLines = 0;
        while (countUsable && pointLines < count.value && !file.atEnd()) {
            if (const auto point = readSurveyPointLine(file.peek())) {
                points.push_back(*point);
            } else if (isCountLine(file.peek(1))) {
                break;
            } else if (badPointLine == 0) {
                badPointLine = file.lineNumber() + 1;
            }
            file.raw();
            ++pointLines;
        }
        while (!file.atEnd() && isPointLine(file.peek())) {
            file.raw();
            ++pointLines;
        }
        std::string why;
        std::size_t whyLine = countLine;
        std::string_view field = text(TextId::FieldSurveyedCount);
        bool quote = true;
        if (count.fault != ValueFault::None) {
            why = faultText(count.fault, ChannelValueMax);
        } else if (!countUsable) {
            why = text(TextId::SurveyPointCount);
        } else if (pointLines != count.value) {
            why = std::string(text(TextId::SurveyedCountMismatch)) + std::to_string(pointLines);
        } else if (badPointLine != 0) {
            whyLine = badPointLine;
            field = {};
            why = text(TextId::SurveyedPointLine);
        } else {
            why = surveyRefusal(points);
            field = {};
            quote = false;
        }
        if (why.empty()) {
            section.shape = SurveyedShape(std::move(points));
            file.entryRead(true);
        } else {
            file.problem(whyLine, field, why, quote);
            section = {};
        }
    }
    file.noteLinesAfterLastEntry();
    return file.result();
}

void loadPipeTable(CatalogueState& state, MessageSink& messages) {
    loadAndTell(state, messages, loadPipes);
}

void loadPipeSeries(CatalogueState& state, MessageSink& messages) {
    loadAndTell(state, messages, loadSeries);
}

void loadChannelTables(CatalogueState& state, MessageSink& messages) {
    loadAndTell(state, messages, loadChannels);
}

void loadSpecialSections(CatalogueState& state, MessageSink& messages) {
    loadAndTell(state, messages, loadSpecial);
}

void loadSurveyedSections(CatalogueState& state, MessageSink& messages) {
    loadAndTell(state, messages, loadSurveyed);
}

void loadArchives(CatalogueState& state, MessageSink& messages) {
    loadAndTell(state, messages, [](CatalogueState& s, LoadReport& report) {
        for (const auto load : ArchiveLoaders) {
            load(s, report);
        }
    });
}

void loadArchivesOf(CatalogueState& state, SectionFamily family, MessageSink& messages) {
    loadAndTell(state, messages, [family](CatalogueState& s, LoadReport& report) {
        for (const SectionArchive archive : familyEntry(family).archives) {
            ArchiveLoaders.at(static_cast<std::size_t>(archive))(s, report);
        }
    });
}

std::vector<std::string> channelFileLines(const std::array<ChannelGridRow, ChannelCount>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() * 3);
    for (const ChannelGridRow& row : rows) {
        lines.insert(lines.end(), row.begin(), row.end());
    }
    return lines;
}

std::optional<std::string>
unstorableSpecialValue(const std::array<SpecialSection, SpecialCount>& table) {
    for (std::size_t s = 0; s < table.size(); ++s) {
        for (std::size_t r = 0; r < table[s].rows.size(); ++r) {
            const SpecialPoint& row = table[s].rows[r];
            if (std::max({row.depth, row.perimeter, row.area}) > SpecialValueMax) {
                return std::string(text(TextId::UnstorableCellRange)) +
                       std::to_string(SpecialValueMax) +
                       std::string(text(TextId::UnstorableCellRow)) + std::to_string(r + 1) +
                       std::string(text(TextId::SpecialSectionOfRow)) + std::to_string(s + 1) + "!";
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> specialFileLines(const std::array<SpecialSection, SpecialCount>& table) {
    std::vector<std::string> lines;
    for (const SpecialSection& section : table) {
        for (const SpecialPoint& row : section.rows) {
            lines.push_back(intField(row.depth, SpecialValueWidth));
            lines.push_back(intField(row.perimeter, SpecialValueWidth));
            lines.push_back(intField(row.area, SpecialValueWidth));
        }
    }
    for (const SpecialSection& section : table) {
        lines.push_back(section.name);
    }
    return lines;
}

std::vector<std::string>
surveyedFileLines(const std::array<SurveyedSection, SurveyedCount>& table) {
    std::size_t used = table.size();
    while (used > 0 && table[used - 1] == SurveyedSection{}) {
        --used;
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < used; ++i) {
        lines.push_back(table[i].name);
        const auto& points = table[i].shape.points();
        lines.push_back(std::to_string(points.size()));
        for (const SurveyPoint& p : points) {
            lines.push_back(surveyPointLine(p));
        }
    }
    return lines;
}

std::string_view editorArchive(SectionEditorMode mode) {
    switch (mode) {
    case SectionEditorMode::Trapezoidal:
        return texts::TrapezoidalFile;
    case SectionEditorMode::Special:
        return texts::SpecialFile;
    default:
        return texts::RectangularFile;
    }
}

SaveCheck checkArchiveSave(const CatalogueState& state, std::string_view name,
                           const std::vector<std::string>& lines) {
    const auto found = state.archivesRead.find(name);
    if (found == state.archivesRead.end()) {
        return {}; // never read: there is nothing it could differ from
    }
    const ArchiveReading& reading = found->second;
    const std::string path = state.savePath(name);
    const FileRead now = readRegularFile(path, InputFileLimit);
    std::optional<std::string> current;
    if (now.status == FileReadStatus::Read) {
        current = now.bytes;
    }
    const bool unreadable =
        now.status != FileReadStatus::Read && now.status != FileReadStatus::Missing;
    if (!unreadable && (path != reading.savePath || current != reading.savedBytes)) {
        return {SaveCheck::Concern::ChangedOnDisk,
                std::string(text(TextId::ArchiveFilePrefix)) + path +
                    std::string(text(TextId::SaveChangedOnDisk))};
    }
    if (reading.problems.empty()) {
        return {};
    }
    std::vector<std::pair<std::size_t, std::size_t>> bad;
    for (const ArchiveProblem& p : reading.problems) {
        if (!bad.empty() && bad.back().second + 1 >= p.line) {
            bad.back().second = std::max(bad.back().second, p.line);
        } else {
            bad.emplace_back(p.line, p.line);
        }
    }
    const auto changed = changedLines(splitLines(archiveText(reading.readBytes)),
                                      splitLines(joinCp1252Lines(lines)));
    return {SaveCheck::Concern::ReadWithErrors,
            std::string(text(TextId::ArchiveFilePrefix)) + reading.readPath +
                std::string(text(TextId::SaveReadWithErrors)) + rangesText(bad) +
                std::string(text(TextId::SaveChangesLines)) + rangesText(changed) +
                std::string(text(TextId::SaveAnyway))};
}

std::optional<std::string> saveArchive(CatalogueState& state, std::string_view name,
                                       const std::vector<std::string>& lines) {
    const std::string path = state.savePath(name);
    // The user's data folder is made at the first save; a failure shows in the write's error.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string bytes = joinCp1252Lines(lines);
    if (auto error = writeFileAtomically(path, bytes)) {
        return error;
    }
    // From now on the file is what was written; the lines that could not be read are gone.
    state.archivesRead[std::string(name)] = {path, bytes, {}, path, bytes};
    return std::nullopt;
}

std::vector<std::pair<std::size_t, std::size_t>>
changedLines(const std::vector<std::string>& oldLines, const std::vector<std::string>& newLines) {
    std::size_t head = 0;
    while (head < oldLines.size() && head < newLines.size() && oldLines[head] == newLines[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < oldLines.size() - head && tail < newLines.size() - head &&
           oldLines[oldLines.size() - 1 - tail] == newLines[newLines.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t n = oldLines.size() - head - tail; // old lines between
    const std::size_t m = newLines.size() - head - tail;
    // The old and new lines between that stay are a longest common subsequence; past a size
    // the table would take too much memory, and the whole stretch counts as changed.
    // Each stretch of differences names the old lines it removes or replaces, or, when it only
    // adds lines, the old line they go before (the last line, at the end).
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    const auto add = [&](std::size_t from, std::size_t removed) { // from: index of old line
        std::size_t first = head + from + 1;
        std::size_t last = first + removed - 1;
        if (removed == 0) {
            first = last = std::min(first, std::max<std::size_t>(oldLines.size(), 1));
        }
        if (!runs.empty() && runs.back().second + 1 >= first) {
            runs.back().second = std::max(runs.back().second, last);
        } else {
            runs.emplace_back(first, last);
        }
    };
    // The old and new lines between that stay are a longest common subsequence; past a size
    // the table would take too much memory, and the whole stretch counts as changed.
    constexpr std::size_t TableLimit = 16'000'000;
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > TableLimit) {
        if (n > 0 || m > 0) {
            add(0, n);
        }
        return runs;
    }
    std::vector<std::uint32_t> lcs((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
        return lcs[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = oldLines[head + i] == newLines[head + j]
                           ? at(i + 1, j + 1) + 1
                           : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && oldLines[head + i] == newLines[head + j]) {
            ++i;
            ++j;
            continue;
        }
        const std::size_t from = i;
        bool added = false;
        while ((i < n || j < m) && !(i < n && j < m && oldLines[head + i] == newLines[head + j])) {
            if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
                ++i;
            } else {
                ++j;
                added = true;
            }
        }
        if (i > from || added) {
            add(from, i - from);
        }
    }
    return runs;
}

std::optional<SurveyPoint> readSurveyPointLine(std::string_view line) {
    SurveyPoint point;
    for (double* value : {&point.station, &point.elevation, &point.n}) {
        const std::size_t end = line.find(';');
        const bool last = value == &point.n;
        if (last != (end == std::string_view::npos)) {
            return std::nullopt;
        }
        const auto number = parseDecimal(line.substr(0, end), true);
        if (!number) {
            return std::nullopt;
        }
        *value = *number;
        line.remove_prefix(last ? line.size() : end + 1);
    }
    return point;
}

std::string surveyPointLine(const SurveyPoint& point) {
    return shortestDecimal(point.station) + ";" + shortestDecimal(point.elevation) + ";" +
           shortestDecimal(point.n);
}

} // namespace varenzo
