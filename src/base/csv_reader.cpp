#include "base/csv_reader.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "base/texts.h"

namespace varenzo {

CsvReadStatus CsvReader::next(CsvRecord& record, long& line) {
    record.size = 0;
    line = lines_ + 1;
    if (in_.sgetc() == std::char_traits<char>::eof()) {
        return CsvReadStatus::End;
    }
    std::string* field = &record.nextField();
    bool quoted = false;
    long quoteLine = 0;
    std::size_t lineBytes = 0;
    std::size_t recordBytes = 0;
    while (true) {
        const int c = in_.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            ++lines_;
            if (quoted) {
                line = quoteLine;
                return CsvReadStatus::OpenQuote;
            }
            return CsvReadStatus::Record;
        }
        if (++lineBytes > MaxCsvLineBytes || ++recordBytes > MaxCsvLineBytes) {
            line = quoted && lineBytes <= MaxCsvLineBytes ? quoteLine : lines_ + 1;
            return quoted && lineBytes <= MaxCsvLineBytes ? CsvReadStatus::OpenQuote
                                                          : CsvReadStatus::LineTooLong;
        }
        const char ch = static_cast<char>(c);
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && in_.sgetc() == '\n') {
                in_.sbumpc();
            }
            ++lines_;
            if (!quoted) {
                return CsvReadStatus::Record;
            }
            *field += '\n';
            lineBytes = 0;
        } else if (quoted) {
            if (ch != '"') {
                *field += ch;
            } else if (in_.sgetc() == '"') {
                in_.sbumpc();
                *field += '"';
            } else {
                quoted = false;
            }
        } else if (ch == '"') {
            quoted = true;
            quoteLine = lines_ + 1;
        } else if (ch == separator_) {
            field = &record.nextField();
        } else {
            *field += ch;
        }
    }
}

namespace {

// The header's first line, without its line end; nothing when it passes the limit. A
// spreadsheet's UTF-8 mark before it is dropped.
std::optional<std::string> headerLine(std::streambuf& in) {
    std::string line;
    while (true) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof() || c == '\n') {
            break;
        }
        if (c == '\r') {
            if (in.sgetc() == '\n') {
                in.sbumpc();
            }
            break;
        }
        if (line.size() == MaxCsvLineBytes) {
            return std::nullopt;
        }
        line += static_cast<char>(c);
    }
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    return line;
}

} // namespace

std::variant<CsvHeader, std::string> readCsvHeader(std::streambuf& in) {
    const std::optional<std::string> first = headerLine(in);
    if (!first) {
        return csvReadFailure(CsvReadStatus::LineTooLong, 1);
    }
    CsvHeader header;
    header.separator = first->find(';') != std::string::npos ? ';' : ',';
    std::istringstream headerStream(*first);
    long line = 1;
    if (CsvReader(*headerStream.rdbuf(), header.separator).next(header.names, line) ==
        CsvReadStatus::OpenQuote) {
        return csvReadFailure(CsvReadStatus::OpenQuote, 1);
    }
    return header;
}

std::string_view trimmedField(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::size_t> findCsvColumn(std::span<const std::string> names,
                                         std::string_view name) {
    const auto found = std::ranges::find_if(names, [&](const std::string& header) {
        return std::ranges::equal(trimmedField(header), name, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    });
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - names.begin());
}

std::string csvLineMessage(long line, std::string_view what, std::string_view detail) {
    return std::string(text(TextId::BatchLine)) + std::to_string(line) + std::string(what) +
           std::string(detail);
}

std::string csvReadFailure(CsvReadStatus status, long line) {
    return csvLineMessage(line,
                          text(status == CsvReadStatus::OpenQuote ? TextId::BatchOpenQuote
                                                                  : TextId::BatchLineTooLong));
}

} // namespace varenzo
