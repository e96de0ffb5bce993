#pragma once
// Text crossing between the program (UTF-8) and Qt.
#include <QString>
#include <string_view>

namespace varenzo {

inline QString toQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace varenzo
