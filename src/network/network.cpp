#include "network/network.h"

#include "base/csv_reader.h"
#include "base/texts.h"

namespace varenzo {

std::string refusalText(const NetworkRefusal& r) {
    std::string where;
    if (r.lines.size() == 1) {
        where = csvLineMessage(r.lines.front(), ": ");
    } else if (r.lines.size() > 1) {
        where = std::string(text(TextId::NetworkLines));
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            where += (i > 0 ? ", " : "") + std::to_string(r.lines[i]);
        }
        where += ": ";
    }
    switch (r.code) {
    case NetworkRefusalCode::File:
        return r.detail;
    case NetworkRefusalCode::MissingColumn:
        return csvLineMessage(1, text(TextId::BatchMissingColumn), r.subject);
    case NetworkRefusalCode::NoReaches:
        return std::string(text(TextId::NetworkNoReaches));
    case NetworkRefusalCode::BadValue:
        return where + r.subject + r.detail;
    case NetworkRefusalCode::DuplicateReach:
        return where + std::string(text(TextId::NetworkDuplicateReach)) + r.subject;
    case NetworkRefusalCode::SelfLoop:
        return where + std::string(text(TextId::NetworkSelfLoop)) + r.subject;
    case NetworkRefusalCode::TwoLeaving:
        return where + std::string(text(TextId::NetworkTwoLeaving)) + r.subject;
    case NetworkRefusalCode::Outfalls:
        return where + std::string(text(TextId::NetworkOutfalls)) + r.subject;
    case NetworkRefusalCode::Loop:
        return where + std::string(text(TextId::NetworkLoop)) + r.subject;
    case NetworkRefusalCode::GroundConflict:
        return where + std::string(text(TextId::NetworkGroundConflict)) + r.subject + " (" +
               r.detail + ")";
    case NetworkRefusalCode::NoGround:
        return where + std::string(text(TextId::NetworkNoGround)) + r.subject;
    case NetworkRefusalCode::NoLength:
        return where + std::string(text(TextId::NetworkNoLength)) + r.subject;
    case NetworkRefusalCode::BadSetting:
        return where + std::string(text(TextId::NetworkBadSetting)) + r.subject + " = " + r.detail;
    case NetworkRefusalCode::UnknownSetting:
        return where + std::string(text(TextId::NetworkUnknownSetting)) + r.subject;
    case NetworkRefusalCode::NoSeriesPipes:
        return where + std::string(text(TextId::NetworkNoSeriesPipes)) + r.subject;
    }
    return {};
}

} // namespace varenzo
