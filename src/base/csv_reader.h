#pragma once
// Reading a CSV as the batch and the line of reaches take it: a header line that names the
// columns (in any case, with blanks around them), "," or ";" as the header uses it, quoted
// fields, LF, CR LF or CR line ends, a UTF-8 mark, and a limit on a line's length.
#include <cstddef>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varenzo {

// No line of a CSV of problems comes near this; a longer one (a file without line breaks,
// /dev/zero) is refused when the limit is passed, before it fills the memory. A record that
// a quoted field carries over several lines has the same limit.
inline constexpr std::size_t MaxCsvLineBytes = 1 << 20;

// One record of the file. Its fields keep their buffers from record to record, so that a long
// file is read without an allocation per field.
struct CsvRecord {
    std::vector<std::string> buffers;
    std::size_t size = 0; // fields in use

    std::string& nextField() {
        if (size == buffers.size()) {
            buffers.emplace_back();
        }
        std::string& field = buffers[size++];
        field.clear();
        return field;
    }
    std::span<const std::string> fields() const { return {buffers.data(), size}; }
};

enum class CsvReadStatus {
    Record,      // a record was read
    End,         // nothing more
    LineTooLong, // a line or a record longer than MaxCsvLineBytes
    OpenQuote,   // the input ended inside a quoted field
};

// Reads records from a stream byte by byte: a line ends at LF, CR LF or a lone CR; a quoted
// field may hold separators, doubled quotes and line breaks (kept as LF).
class CsvReader {
  public:
    CsvReader(std::streambuf& in, char separator) : in_(in), separator_(separator) {}

    // Reads the next record; `line` is then the line where it (or the trouble) starts.
    CsvReadStatus next(CsvRecord& record, long& line);

  private:
    std::streambuf& in_;
    char separator_;
    long lines_ = 0; // lines read whole
};

// A CSV's header: its separator (";" when the header line holds one, "," otherwise) and its
// column names.
struct CsvHeader {
    char separator = ',';
    CsvRecord names;
};

// Reads the header line of `in`, leaving `in` at the first record; the message naming line 1
// when it is too long or opens a quote it never closes.
std::variant<CsvHeader, std::string> readCsvHeader(std::streambuf& in);

// The place of the column called `name` among the header's names, compared without case and
// the blanks around them.
std::optional<std::size_t> findCsvColumn(std::span<const std::string> names, std::string_view name);

// `text` without the blanks and tabs around it.
std::string_view trimmedField(std::string_view text);

// "line N" followed by `what` and `detail`, in the current language.
std::string csvLineMessage(long line, std::string_view what, std::string_view detail = {});

// The message for a read that stopped at `line` (a line too long, a quote never closed).
std::string csvReadFailure(CsvReadStatus status, long line);

} // namespace varenzo
