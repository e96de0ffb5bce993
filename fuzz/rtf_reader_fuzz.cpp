// The RTF reader on any bytes: it ends, within the limits of what a document may build.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "reference/rtf_reader.h"

using namespace varenzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto doc = readRtf(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    fuzz::check(doc.has_value() || !error.empty(), "a refusal gives its reason");
    if (!doc) {
        return 0;
    }
    for (const RtfBlock& block : doc->blocks) {
        if (const auto* table = std::get_if<RtfTable>(&block)) {
            fuzz::check(table->rows.size() <= 10'000, "rows within the limit");
            for (const RtfTableRow& row : table->rows) {
                fuzz::check(!row.cells.empty() && row.cells.size() <= 256 &&
                                row.cellRightEdges.size() <= 256,
                            "cells within the limit");
            }
        }
    }
    return 0;
}
