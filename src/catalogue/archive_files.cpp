#include "catalogue/archive_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/system_error.h"
#include "base/text_encoding.h"
#include "base/texts.h"

namespace varenzo {

namespace {

constexpr std::size_t DecimalLineWidth = 80; // characters of a decimal line that count
constexpr int SpecialValueWidth = 7;         // characters of a special-section value line
constexpr std::string_view Blanks = " \t";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lines of an archive file, taken one after another; past the end every line is empty,
// so a short file leaves empty names and zero numbers.
class ArchiveReader {
  public:
    explicit ArchiveReader(std::string_view bytes) : lines_(splitLines(bytes)) {}

    bool atEnd() const { return next_ >= lines_.size(); }
    // The number, from 1, of the line read last.
    std::size_t lineNumber() const { return next_; }

    // A text line: its first `width` characters (bytes of the 8-bit file), as UTF-8.
    std::string text(std::size_t width) { return cp1252ToUtf8(line().substr(0, width)); }
    std::string_view raw() { return line(); }
    double decimal() { return readDecimalLine(line()); }
    std::uint16_t whole() { return readWholeNumberLine(line()); }
    std::uint32_t specialValue() { return readSpecialValueLine(line()); }

  private:
    std::string_view line() {
        if (atEnd()) {
            ++next_; // the line numbers go on past the end
            return {};
        }
        return lines_[next_++];
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// The bytes of an archive as 8-bit text: an editor that saved the file as UTF-8 marked it with
// a byte-order mark, and the names then come back to Windows-1252.
std::string archiveText(std::string bytes) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(Bom)) {
        return utf8ToCp1252(std::string_view(bytes).substr(Bom.size()));
    }
    return bytes;
}

// The archive at `path`, or nothing after telling the user why: `missingPrefix` heads the
// message for a file that is not there or is no regular file (a FIFO would block start-up),
// the system's error text one that cannot be read.
std::optional<ArchiveReader> openArchive(const std::string& path, std::string_view missingPrefix,
                                         MessageSink& messages) {
    FileRead file = readRegularFile(path, InputFileLimit);
    switch (file.status) {
    case FileReadStatus::Read:
        return ArchiveReader(archiveText(std::move(file.bytes)));
    case FileReadStatus::Missing:
    case FileReadStatus::NotRegular:
        messages.showMessage(std::string(missingPrefix) + path +
                             std::string(text(TextId::MissingFileSuffix)));
        return std::nullopt;
    case FileReadStatus::TooLarge:
        messages.showMessage(path + std::string(text(TextId::FileTooLarge)));
        return std::nullopt;
    case FileReadStatus::Failed:
        break;
    }
    messages.showMessage(path + ": " + systemErrorText(file.error));
    return std::nullopt;
}

// A size that a section can have: finite and not negative.
bool isPossibleSize(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// Reads the 100 records; a side angle that makes no section (90 degrees or more) is kept, so
// that the editor shows it to be mended and the calculation refuses it, and the first such
// line is told.
void readChannelFile(const std::string& path, ArchiveReader& file,
                     std::array<ChannelSection, ChannelCount>& table, MessageSink& messages) {
    std::size_t firstBadAngle = 0;
    // The file's line order (b, alfa, h max) differs from the record's field order.
    for (ChannelSection& channel : table) {
        channel.width = file.whole();
        channel.sideAngle = file.whole();
        if (firstBadAngle == 0 && !usableSideAngle(channel.sideAngle)) {
            firstBadAngle = file.lineNumber();
        }
        channel.maxDepth = file.whole();
    }
    if (firstBadAngle != 0) {
        messages.showMessage(path + ": " + std::string(text(TextId::UnusableAngleRow)) +
                             std::to_string(firstBadAngle) + "!");
    }
}

std::optional<std::string> writeArchive(const std::string& path,
                                        const std::vector<std::string>& lines) {
    // The user's data folder is made at the first save; a failure shows in the write's error.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeFileAtomically(path, joinCp1252Lines(lines));
}

} // namespace

double readDecimalLine(std::string_view line) {
    std::string text(line.substr(0, DecimalLineWidth));
    std::replace(text.begin(), text.end(), ',', '.');
    std::size_t i = text.find_first_not_of(Blanks);
    if (i == std::string::npos) {
        return 0.0;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    // A number starts with a digit or a point; this also keeps from_chars off "inf" and "nan".
    if (i == text.size() || !(isDigit(text[i]) || text[i] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc{}) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::uint16_t readWholeNumberLine(std::string_view line) {
    std::uint16_t value = 0;
    for (std::size_t i = line.find_first_not_of(Blanks); i < line.size() && isDigit(line[i]); ++i) {
        // Only the low 16 bits are kept, as the file's unsigned 16-bit values.
        value = static_cast<std::uint16_t>(value * 10 + (line[i] - '0'));
    }
    return value;
}

std::uint32_t readSpecialValueLine(std::string_view line) {
    std::uint64_t value = 0;
    for (std::size_t i = line.find_first_not_of(Blanks); i < line.size() && isDigit(line[i]); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(line[i] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return 0;
        }
    }
    return static_cast<std::uint32_t>(value);
}

bool isStorableWholeNumber(std::string_view cell, std::uint32_t max) {
    const std::optional<double> typed = parseDecimal(cell, false);
    if (!typed) {
        return cell.find_first_not_of(Blanks) == std::string_view::npos;
    }
    return *typed >= 0.0 && *typed <= max && *typed == readSpecialValueLine(cell);
}

void loadPipeTable(CatalogueState& state, MessageSink& messages) {
    auto file =
        openArchive(state.dataPath(texts::PipeFile), text(TextId::MissingFilePrefix), messages);
    if (!file) {
        return;
    }
    // The count is fixed: a short file still gives 624 pipes, the missing ones empty.
    std::vector<PipeSection> pipes(PipeCount);
    std::size_t firstBadLine = 0;
    for (PipeSection& pipe : pipes) {
        pipe.name = file->text(NameWidth);
        std::size_t badLine = 0;
        for (double* diameter : {&pipe.outerDiameter, &pipe.innerDiameter}) {
            *diameter = file->decimal();
            if (badLine == 0 && !isPossibleSize(*diameter)) {
                badLine = file->lineNumber();
            }
        }
        pipe.series = file->whole();
        if (badLine != 0) {
            pipe = PipeSection{};
            firstBadLine = firstBadLine != 0 ? firstBadLine : badLine;
        }
    }
    // One message for the file, naming its first such line: a damaged file would otherwise
    // bring a message for each of its 624 entries.
    if (firstBadLine != 0) {
        messages.showMessage(
            state.dataPath(texts::PipeFile) + std::string(text(TextId::ImpossibleSizeLine)) +
            std::to_string(firstBadLine) + std::string(text(TextId::EntryLeftEmpty)));
    }
    state.SectionTables.pipes = std::move(pipes);
}

void loadPipeSeries(CatalogueState& state, MessageSink& messages) {
    auto file =
        openArchive(state.dataPath(texts::SeriesFile), text(TextId::MissingFilePrefix), messages);
    if (!file) {
        return;
    }
    // Records follow until the end of the file; a trailing empty line makes one more, empty
    // series. Records beyond the table's room are not read.
    std::vector<PipeSeries> series;
    while (!file->atEnd() && series.size() < static_cast<std::size_t>(PipeSeriesCapacity)) {
        PipeSeries s;
        s.name = file->text(SeriesNameWidth);
        s.decimal1 = file->decimal();
        s.decimal2 = file->decimal();
        s.whole1 = file->whole();
        s.whole2 = file->whole();
        series.push_back(std::move(s));
    }
    state.SectionTables.series = std::move(series);
}

void loadChannelTables(CatalogueState& state, MessageSink& messages) {
    const std::string rectangularPath = state.dataPath(texts::RectangularFile);
    auto rectangular = openArchive(rectangularPath, text(TextId::MissingFilePrefix), messages);
    if (!rectangular) {
        return;
    }
    readChannelFile(rectangularPath, *rectangular, state.SectionTables.rectangular, messages);
    const std::string trapezoidalPath = state.dataPath(texts::TrapezoidalFile);
    auto trapezoidal = openArchive(trapezoidalPath, text(TextId::MissingFilePrefix), messages);
    if (!trapezoidal) {
        return;
    }
    readChannelFile(trapezoidalPath, *trapezoidal, state.SectionTables.trapezoidal, messages);
}

void loadSpecialSections(CatalogueState& state, MessageSink& messages) {
    auto file =
        openArchive(state.dataPath(texts::SpecialFile), text(TextId::MissingFilePrefix), messages);
    if (!file) {
        return;
    }
    // All the value lines come first, section by section and row by row, then the names.
    for (SpecialSection& section : state.SectionTables.special) {
        for (SpecialPoint& row : section.rows) {
            row.depth = file->specialValue();
            row.perimeter = file->specialValue();
            row.area = file->specialValue();
        }
    }
    for (SpecialSection& section : state.SectionTables.special) {
        section.name = file->text(NameWidth);
    }
}

std::optional<std::string> saveChannelFile(const CatalogueState& state, SectionEditorMode mode,
                                           const std::array<ChannelGridRow, ChannelCount>& rows) {
    const std::string_view name =
        mode == SectionEditorMode::Trapezoidal ? texts::TrapezoidalFile : texts::RectangularFile;
    std::vector<std::string> lines;
    lines.reserve(rows.size() * 3);
    for (const ChannelGridRow& row : rows) {
        lines.insert(lines.end(), row.begin(), row.end());
    }
    return writeArchive(state.savePath(name), lines);
}

std::optional<std::string> saveSpecialSections(const CatalogueState& state) {
    const auto& table = state.SectionTables.special;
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
    return writeArchive(state.savePath(texts::SpecialFile), lines);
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

void loadSurveyedSections(CatalogueState& state, MessageSink& messages) {
    const std::string path = state.dataPath(texts::SurveyedFile);
    auto file = openArchive(path, text(TextId::MissingFilePrefix), messages);
    if (!file) {
        return;
    }
    std::array<SurveyedSection, SurveyedCount> table{};
    std::string firstProblem;
    const auto problem = [&](std::size_t line, std::string_view why) {
        if (firstProblem.empty()) {
            firstProblem = path + std::string(text(TextId::SurveyedFileLine)) +
                           std::to_string(line) + ": " + std::string(why) +
                           std::string(text(TextId::EntryLeftEmpty));
        }
    };
    for (SurveyedSection& section : table) {
        if (file->atEnd()) {
            break;
        }
        section.name = file->text(SurveyedNameWidth);
        const std::uint16_t count = file->whole();
        if (count == 0 && section.name.empty()) {
            continue; // a free entry
        }
        if (count < SurveyPointsMin || count > SurveyPointsMax) {
            // without its count the next section cannot be found
            problem(file->lineNumber(), text(TextId::SurveyPointCount));
            section = {};
            break;
        }
        const std::size_t countLine = file->lineNumber();
        std::vector<SurveyPoint> points;
        bool readable = true;
        for (int i = 0; i < count; ++i) {
            const auto point = readSurveyPointLine(file->raw());
            if (!point && readable) {
                problem(file->lineNumber(), text(TextId::SurveyedPointLine));
                readable = false;
            }
            points.push_back(point.value_or(SurveyPoint{}));
        }
        if (readable) {
            if (const std::string refusal = surveyRefusal(points); !refusal.empty()) {
                problem(countLine, refusal);
                readable = false;
            }
        }
        if (readable) {
            section.shape = SurveyedShape(std::move(points));
        } else {
            section = {};
        }
    }
    state.SectionTables.surveyed = std::move(table);
    if (!firstProblem.empty()) {
        messages.showMessage(firstProblem);
    }
}

std::optional<std::string> saveSurveyedSections(const CatalogueState& state) {
    const auto& table = state.SectionTables.surveyed;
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
    return writeArchive(state.savePath(texts::SurveyedFile), lines);
}

void loadArchives(CatalogueState& state, MessageSink& messages) {
    loadPipeTable(state, messages);
    loadPipeSeries(state, messages);
    loadChannelTables(state, messages);
    loadSpecialSections(state, messages);
    loadSurveyedSections(state, messages);
}

} // namespace varenzo
