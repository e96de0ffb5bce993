#include "plot/long_profile_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/atomic_file.h"
#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "plot/rating_curve_plot.h"

namespace varenzo {

namespace {

// The sheet, mm (LongProfileSheet is their sum).
constexpr double LabelColumn = 60.0; // the band's labels, left of the drawing
constexpr double ProfileWidth = 400.0;
constexpr double ProfileHeight = 140.0;
constexpr double Margin = 10.0;
constexpr double BandRow = 8.0;
constexpr double TitleRoom = 18.0;
constexpr double TextHeight = 2.5;
constexpr double TitleHeight = 5.0;
constexpr double Dash = 3.0; // on a surface: dashes of 3 mm with gaps of 2 mm
constexpr double Gap = 2.0;

struct LayerStyle {
    std::string_view name;
    int dxfColour; // AutoCAD colour index
    Rgb colour;
};
constexpr std::array<LayerStyle, ProfileLayerCount> LayerStyles = {{
    {"terrain", 3, 0x008000},
    {"invert", 7, 0x000000},
    {"crown", 8, 0x707070},
    {"water", 5, 0x0000FF},
    {"energy", 1, 0xFF0000},
    {"critical", 4, 0x00A0A0},
    {"text", 7, 0x000000},
    {"band", 7, 0x000000},
}};

const LayerStyle& style(ProfileLayer layer) {
    return LayerStyles[static_cast<std::size_t>(layer)];
}

// The smallest of 1, 2, 2.5, 5 × 10^k that is at least `value`: a scale's denominator.
double niceScale(double value) {
    const double decade = std::pow(10.0, std::floor(std::log10(std::max(value, 1e-9))));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * decade >= value * (1.0 - 1e-12)) {
            return m * decade;
        }
    }
    return 10.0 * decade;
}

std::string metres(double value, int decimals = 2) {
    return fixedField(value, 0, decimals);
}

// The band's rows, top first.
enum BandLine { Chainage, Ground, Invert, Cover, Slope, Section, Flow, Depth, Velocity, Rows };
constexpr double BandHeight = static_cast<int>(Rows) * BandRow;
static_assert(LongProfileSheet.width == LabelColumn + ProfileWidth + 2.0 * Margin &&
              LongProfileSheet.height == Margin + BandHeight + Margin + ProfileHeight + TitleRoom);
constexpr std::array<TextId, Rows> BandLabels = {
    TextId::ProfileBandChainage, TextId::ProfileBandGround, TextId::ProfileBandInvert,
    TextId::ProfileBandCover,    TextId::ProfileBandSlope,  TextId::ProfileBandSection,
    TextId::ProfileBandFlow,     TextId::ProfileBandDepth,  TextId::ProfileBandVelocity};

// The stations at the ends of the reaches: the first of each reach and the line's last.
struct Manhole {
    double chainage = 0.0;
    std::optional<std::size_t> above; // the reach that ends here
    std::optional<std::size_t> below; // the reach that begins here
};

std::vector<Manhole> manholes(const std::vector<ProfileReach>& line) {
    std::vector<Manhole> result;
    double chainage = 0.0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        result.push_back({chainage, i > 0 ? std::optional(i - 1) : std::nullopt, i});
        chainage += line[i].length;
    }
    result.push_back({chainage, line.size() - 1, std::nullopt});
    return result;
}

// The station of `reach` nearest its upstream (or downstream) end.
const ProfileStation* endStation(const WaterProfile& p, std::size_t reach, bool downstream) {
    const ProfileStation* found = nullptr;
    for (const ProfileStation& s : p.stations) {
        if (s.reach == reach && (downstream || !found)) {
            found = &s;
        }
    }
    return found;
}

// A value of the band: its text placed by `align` about `at`, `width` mm wide.
struct BandValue {
    double at = 0.0;
    TextAlign align = TextAlign::Left;
    double width = 0.0;
    std::string text;

    double left() const {
        return align == TextAlign::Left     ? at
               : align == TextAlign::Centre ? at - width / 2.0
                                            : at - width;
    }
    double right() const { return left() + width; }
};

constexpr double ValueGap = 1.0; // mm between two values of a row

// The values of a row (left to right) that stand apart, each moved inside `from`..`to` where it
// would stick out of the band: the first and the last, then every one that clears the one
// kept before it and the last. Short reaches leave values out rather than write them over
// each other.
std::vector<BandValue> valuesApart(std::vector<BandValue> row, double from, double to) {
    for (BandValue& v : row) {
        v.at += std::max(0.0, from - v.left()) - std::max(0.0, v.right() - to);
    }
    if (row.size() < 2) {
        return row;
    }
    std::vector<BandValue> kept = {row.front()};
    const BandValue& last = row.back();
    for (std::size_t i = 1; i + 1 < row.size(); ++i) {
        if (row[i].left() >= kept.back().right() + ValueGap &&
            row[i].right() + ValueGap <= last.left()) {
            kept.push_back(row[i]);
        }
    }
    if (last.left() >= kept.back().right() + ValueGap) {
        kept.push_back(last);
    }
    return kept;
}

} // namespace

double ProfileSheet::textWidth(std::string_view text, double height) const {
    return static_cast<double>(characterCount(text)) * height;
}

std::string_view profileLayerName(ProfileLayer layer) {
    return style(layer).name;
}

Rgb profileLayerColour(ProfileLayer layer) {
    return style(layer).colour;
}

SheetSize drawLongProfile(const WaterProfile& p, const std::vector<ProfileReach>& line,
                          ProfileSheet& sheet) {
    const SheetSize size = LongProfileSheet;
    if (line.empty() || p.reaches.size() != line.size()) {
        return size;
    }
    double total = 0.0;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const ProfileReach& r = line[i];
        total += r.length;
        low = std::min({low, r.invertUp, r.invertDown});
        high =
            std::max({high, r.invertUp + p.reaches[i].height, r.invertDown + p.reaches[i].height});
        for (const auto ground : {r.groundUp, r.groundDown}) {
            if (ground) {
                high = std::max(high, *ground);
            }
        }
    }
    for (const ProfileStation& s : p.stations) {
        high = std::max({high, s.level, s.energy});
    }
    // nice scales: 1 m of chainage and 1 m of height on the sheet, mm
    const double horizontal = niceScale(total * 1000.0 / ProfileWidth);
    const double vertical = niceScale((high - low) * 1000.0 / (ProfileHeight - 10.0));
    const double hs = 1000.0 / horizontal;
    const double vs = 1000.0 / vertical;
    const double datum = std::floor(low - 5.0 / vs);
    const double x0 = Margin + LabelColumn;
    const double bandTop = Margin + BandHeight;
    const double y0 = bandTop + Margin;
    const auto x = [&](double chainage) { return x0 + chainage * hs; };
    const auto y = [&](double level) { return y0 + (level - datum) * vs; };

    // title, scales and datum
    const double titleY = y0 + ProfileHeight + TitleRoom - TitleHeight - 4.0;
    sheet.text(ProfileLayer::Text, Margin, titleY, TitleHeight, text(TextId::ProfileDrawingTitle),
               TextAlign::Left);
    sheet.text(ProfileLayer::Text, Margin, titleY - 2.0 * TextHeight, TextHeight,
               std::string(text(TextId::ProfileDrawingScales)) + shortestDecimal(horizontal) +
                   std::string(text(TextId::ProfileDrawingVertical)) + shortestDecimal(vertical),
               TextAlign::Left);
    sheet.line(ProfileLayer::Band, x0, y0, x(total), y0, false);
    sheet.text(ProfileLayer::Band, x0 - 2.0, y0 - TextHeight / 2.0, TextHeight,
               std::string(text(TextId::ProfileDrawingDatum)) + metres(datum), TextAlign::Right);

    // each reach's ground, invert and crown, and the manholes at its ends
    double start = 0.0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const ProfileReach& r = line[i];
        const double end = start + r.length;
        const double height = p.reaches[i].height;
        if (r.groundUp && r.groundDown) {
            sheet.line(ProfileLayer::Terrain, x(start), y(*r.groundUp), x(end), y(*r.groundDown),
                       false);
        }
        sheet.line(ProfileLayer::Invert, x(start), y(r.invertUp), x(end), y(r.invertDown), false);
        sheet.line(ProfileLayer::Crown, x(start), y(r.invertUp + height), x(end),
                   y(r.invertDown + height), false);
        start = end;
    }
    for (const Manhole& m : manholes(line)) {
        double bottom = std::numeric_limits<double>::max();
        double top = std::numeric_limits<double>::lowest();
        for (const auto reach : {m.above, m.below}) {
            if (!reach) {
                continue;
            }
            const ProfileReach& r = line[*reach];
            const bool atEnd = reach == m.above;
            const double invert = atEnd ? r.invertDown : r.invertUp;
            const auto ground = atEnd ? r.groundDown : r.groundUp;
            bottom = std::min(bottom, invert);
            top = std::max(top, ground.value_or(invert + p.reaches[*reach].height));
        }
        sheet.line(ProfileLayer::Crown, x(m.chainage), y(bottom), x(m.chainage), y(top), false);
        sheet.line(ProfileLayer::Band, x(m.chainage), Margin, x(m.chainage), bandTop, false);
    }

    // the water surface, the energy line and the critical-depth line along the stations
    for (std::size_t k = 1; k < p.stations.size(); ++k) {
        const ProfileStation& a = p.stations[k - 1];
        const ProfileStation& b = p.stations[k];
        sheet.line(ProfileLayer::Water, x(a.chainage), y(a.level), x(b.chainage), y(b.level),
                   false);
        sheet.line(ProfileLayer::Energy, x(a.chainage), y(a.energy), x(b.chainage), y(b.energy),
                   false);
        if (a.reach == b.reach && a.chainage < b.chainage) {
            sheet.line(ProfileLayer::Critical, x(a.chainage), y(a.invert + a.criticalDepth),
                       x(b.chainage), y(b.invert + b.criticalDepth), true);
        }
    }
    for (const HydraulicJump& j : p.jumps) {
        const ProfileReach& r = line[j.reach];
        double reachStart = 0.0;
        for (std::size_t i = 0; i < j.reach; ++i) {
            reachStart += line[i].length;
        }
        const double invert =
            r.invertUp + (r.invertDown - r.invertUp) * (j.chainage - reachStart) / r.length;
        const double top = y(invert + j.depthAfter) + 3.0;
        sheet.line(ProfileLayer::Text, x(j.chainage), top, x(j.chainage), top + 4.0, false);
        sheet.text(ProfileLayer::Text, x(j.chainage), top + 5.0, TextHeight,
                   text(TextId::ProfileDrawingJump), TextAlign::Centre);
    }

    // the data band: a row a quantity, its label on the left
    for (int row = 0; row <= Rows; ++row) {
        const double yy = bandTop - row * BandRow;
        sheet.line(ProfileLayer::Band, Margin, yy, x(total), yy, false);
    }
    sheet.line(ProfileLayer::Band, Margin, Margin, Margin, bandTop, false);
    sheet.line(ProfileLayer::Band, x0, Margin, x0, bandTop, false);
    const auto rowBase = [&](int row) { return bandTop - (row + 1) * BandRow + 2.5; };
    for (int row = 0; row < Rows; ++row) {
        sheet.text(ProfileLayer::Band, Margin + 1.5, rowBase(row), TextHeight,
                   text(BandLabels[row]), TextAlign::Left);
    }
    // the values, placed row by row once all are known, so that none covers another
    std::array<std::vector<BandValue>, Rows> values;
    const auto value = [&](int row, double at, std::string v, TextAlign align) {
        values[row].push_back({at, align, sheet.textWidth(v, TextHeight), std::move(v)});
    };
    for (const Manhole& m : manholes(line)) {
        const double at = x(m.chainage);
        const TextAlign align = m.below ? TextAlign::Left : TextAlign::Right;
        const double offset = m.below ? 0.8 : -0.8;
        value(Chainage, at + offset, metres(m.chainage), align);
        // the reach that begins here, or the last one where the line ends
        const std::size_t reach = m.below.value_or(*m.above);
        const ProfileReach& r = line[reach];
        const bool atEnd = !m.below;
        const double invert = atEnd ? r.invertDown : r.invertUp;
        std::string inverts = metres(invert);
        if (m.above && m.below && line[*m.above].invertDown != r.invertUp) {
            inverts = metres(line[*m.above].invertDown) + "/" + inverts;
        }
        value(Invert, at + offset, inverts, align);
        if (const auto ground = atEnd ? r.groundDown : r.groundUp) {
            value(Ground, at + offset, metres(*ground), align);
            value(Cover, at + offset, metres(*ground - invert - p.reaches[reach].height), align);
        }
        if (const ProfileStation* s = endStation(p, reach, atEnd)) {
            value(Depth, at + offset, s->closed ? fixedField(s->fill, 0, 2) : metres(s->depth, 3),
                  align);
            value(Velocity, at + offset, metres(s->velocity), align);
        }
    }
    start = 0.0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double middle = x(start + line[i].length / 2.0);
        value(Slope, middle, fixedField(1000.0 * p.reaches[i].slope, 0, 2), TextAlign::Centre);
        value(Section, middle, line[i].section, TextAlign::Centre);
        value(Flow, middle, fixedField(line[i].flow, 0, 3), TextAlign::Centre);
        start += line[i].length;
    }
    for (int row = 0; row < Rows; ++row) {
        for (const BandValue& v : valuesApart(values[row], x0 + 0.8, x(total) - 0.8)) {
            sheet.text(ProfileLayer::Band, v.at, rowBase(row), TextHeight, v.text, v.align);
        }
    }
    return size;
}

namespace {

// The DXF drawing: its entities in sheet millimetres, then the whole file.
class DxfSheet : public ProfileSheet {
  public:
    void line(ProfileLayer layer, double x1, double y1, double x2, double y2, bool) override {
        start("LINE", layer);
        point(10, x1, y1);
        point(11, x2, y2);
    }
    void text(ProfileLayer layer, double x, double y, double height, std::string_view value,
              TextAlign align) override {
        start("TEXT", layer);
        point(10, x, y);
        pair(40, number(height));
        std::string t(value);
        std::ranges::replace_if(
            t, [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
        pair(1, unicodeEscaped(t));
        if (align != TextAlign::Left) {
            pair(72, align == TextAlign::Centre ? "1" : "2");
            point(11, x, y);
        }
    }

    std::vector<std::string> file() const {
        std::vector<std::string> out;
        const auto add = [&](int code, std::string_view v) {
            out.push_back(intField(code, 3));
            out.emplace_back(v);
        };
        add(0, "SECTION");
        add(2, "HEADER");
        add(9, "$ACADVER");
        add(1, "AC1009");
        add(9, "$INSUNITS");
        add(70, "4"); // millimetres
        add(0, "ENDSEC");
        add(0, "SECTION");
        add(2, "TABLES");
        add(0, "TABLE");
        add(2, "LTYPE");
        add(70, "2");
        add(0, "LTYPE");
        add(2, "CONTINUOUS");
        add(70, "0");
        add(3, "Solid line");
        add(72, "65");
        add(73, "0");
        add(40, "0.0");
        add(0, "LTYPE");
        add(2, "DASHED");
        add(70, "0");
        add(3, "__ __ __");
        add(72, "65");
        add(73, "2");
        add(40, number(Dash + Gap));
        add(49, number(Dash));
        add(49, number(-Gap));
        add(0, "ENDTAB");
        add(0, "TABLE");
        add(2, "LAYER");
        add(70, std::to_string(ProfileLayerCount + 1));
        const auto layer = [&](std::string_view name, int colour, std::string_view type) {
            add(0, "LAYER");
            add(2, name);
            add(70, "0");
            add(62, std::to_string(colour));
            add(6, type);
        };
        layer("0", 7, "CONTINUOUS");
        for (const LayerStyle& s : LayerStyles) {
            layer(s.name, s.dxfColour, s.name == "critical" ? "DASHED" : "CONTINUOUS");
        }
        add(0, "ENDTAB");
        add(0, "TABLE");
        add(2, "STYLE");
        add(70, "1");
        add(0, "STYLE");
        add(2, "STANDARD");
        add(70, "0");
        add(40, "0.0");
        add(41, "1.0");
        add(50, "0.0");
        add(71, "0");
        add(42, number(TextHeight));
        add(3, "txt");
        add(4, "");
        add(0, "ENDTAB");
        add(0, "ENDSEC");
        add(0, "SECTION");
        add(2, "ENTITIES");
        out.insert(out.end(), entities_.begin(), entities_.end());
        add(0, "ENDSEC");
        add(0, "EOF");
        return out;
    }

  private:
    static std::string number(double v) {
        std::string t = fixedField(v, 0, 3);
        return t;
    }
    void pair(int code, std::string_view v) {
        entities_.push_back(intField(code, 3));
        entities_.emplace_back(v);
    }
    void start(std::string_view type, ProfileLayer layer) {
        pair(0, type);
        pair(8, profileLayerName(layer));
    }
    void point(int code, double x, double y) {
        pair(code, number(x));
        pair(code + 10, number(y));
        pair(code + 20, "0.0");
    }
    std::vector<std::string> entities_;
};

// The drawing on a surface of device pixels or dots, y down, scaled to fit its page.
class SurfaceSheet : public ProfileSheet {
  public:
    SurfaceSheet(DrawingSurface& surface, SheetSize size) : surface_(surface) {
        const PageSize page = surface.pageSize();
        margin_ = std::min(page.width, page.height) / 50.0;
        scale_ = std::min((page.width - 2.0 * margin_) / size.width,
                          (page.height - 2.0 * margin_) / size.height);
        bottom_ = margin_ + size.height * scale_;
        surface_.setFontName("DejaVu Sans");
        // the font's pixels per point, from the width of ten digits (about half an em each)
        surface_.setFontSize(10);
        pixelsPerPoint_ = std::max(surface_.textWidth("0000000000") / 50.0, 0.01);
    }
    void line(ProfileLayer layer, double x1, double y1, double x2, double y2,
              bool dashed) override {
        surface_.setPenColour(profileLayerColour(layer));
        surface_.setPenWidth(std::max(1, static_cast<int>(std::lround(0.25 * scale_))));
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (!dashed || length <= Dash) {
            segment(x1, y1, x2, y2);
            return;
        }
        for (double s = 0.0; s < length; s += Dash + Gap) {
            const double e = std::min(s + Dash, length);
            segment(x1 + (x2 - x1) * s / length, y1 + (y2 - y1) * s / length,
                    x1 + (x2 - x1) * e / length, y1 + (y2 - y1) * e / length);
        }
    }
    void text(ProfileLayer layer, double x, double y, double height, std::string_view value,
              TextAlign align) override {
        surface_.setFontColour(profileLayerColour(layer));
        const double pixels = height * scale_;
        surface_.setFontSize(fontPoints(height));
        const int width = surface_.textWidth(value);
        double left = px(x);
        if (align == TextAlign::Centre) {
            left -= width / 2.0;
        } else if (align == TextAlign::Right) {
            left -= width;
        }
        // textOut places the top of the font's cell, about 1.35 capitals above the baseline
        surface_.textOut(static_cast<int>(std::lround(left)),
                         static_cast<int>(std::lround(py(y) - 1.35 * pixels)), value);
    }

    double textWidth(std::string_view value, double height) const override {
        surface_.setFontSize(fontPoints(height));
        return surface_.textWidth(value) / scale_;
    }

  private:
    // The font's size for capitals `height` mm high: a capital is about 0.7 of the size.
    int fontPoints(double height) const {
        return std::max(1, static_cast<int>(std::lround(height * scale_ / 0.7 / pixelsPerPoint_)));
    }
    double px(double x) const { return margin_ + x * scale_; }
    double py(double y) const { return bottom_ - y * scale_; }
    void segment(double x1, double y1, double x2, double y2) {
        surface_.moveTo(static_cast<int>(std::lround(px(x1))),
                        static_cast<int>(std::lround(py(y1))));
        surface_.lineTo(static_cast<int>(std::lround(px(x2))),
                        static_cast<int>(std::lround(py(y2))));
    }
    DrawingSurface& surface_;
    double margin_ = 0.0;
    double scale_ = 1.0;  // device units per mm
    double bottom_ = 0.0; // device row of the sheet's bottom edge
    double pixelsPerPoint_ = 1.0;
};

} // namespace

bool writeLongProfileDxf(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                         const std::string& path, MessageSink& messages) {
    DxfSheet sheet;
    drawLongProfile(profile, line, sheet);
    // named by the graph window's rule, so that every drawing the program saves is found alike
    if (const auto error = writeFileAtomically(dxfFileName(path), joinCp1252Lines(sheet.file()))) {
        messages.showMessage(*error);
        return false;
    }
    return true;
}

void paintLongProfile(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                      DrawingSurface& surface) {
    SurfaceSheet sheet(surface, LongProfileSheet);
    drawLongProfile(profile, line, sheet);
}

} // namespace varenzo
