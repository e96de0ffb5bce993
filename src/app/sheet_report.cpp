#include "app/sheet_report.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/number_format.h"
#include "base/texts.h"
#include "base/user_interface.h"
#include "engine/formulas.h"
#include "engine/hydraulic_details.h"
#include "engine/units.h"
#include "plot/rating_curve_plot.h"

namespace varenzo {

namespace {

constexpr Rgb Black = 0x000000;
constexpr Rgb Grey = 0x808080;
constexpr Rgb Water = 0x1f6fd0;
constexpr Rgb Curve = 0x0000c0;
constexpr Rgb Marker = 0xd02020;

// The page is laid out on a grid 180 units wide (a unit is about a millimetre on A4); its
// height follows from the page's proportions.
constexpr double PageUnits = 180.0;

struct Point {
    double x = 0.0; // m
    double z = 0.0; // m above the section's lowest point
};

class Page {
  public:
    explicit Page(DrawingSurface& surface)
        : s_(surface), unit_(std::max(1, surface.pageSize().width) / PageUnits) {}

    double height() const { return s_.pageSize().height / unit_; }
    int dots(double units) const { return static_cast<int>(std::lround(units * unit_)); }

    void font(std::string_view name, int points, Rgb colour = Black) {
        s_.setFontName(name);
        s_.setFontSize(points);
        s_.setFontColour(colour);
    }
    void pen(Rgb colour, double width) {
        s_.setPenColour(colour);
        s_.setPenWidth(std::max(1, dots(width)));
    }
    // The height of a line of text in the current font, in units: a little more than an em,
    // which is measured, since the surface says nothing of its resolution.
    double lineHeight() const { return 1.6 * s_.textWidth("M") / unit_; }
    double width(std::string_view text) const { return s_.textWidth(text) / unit_; }

    void text(double x, double y, std::string_view t) { s_.textOut(dots(x), dots(y), t); }
    void rightText(double x, double y, std::string_view t) { text(x - width(t), y, t); }
    void line(double x1, double y1, double x2, double y2) {
        s_.moveTo(dots(x1), dots(y1));
        s_.lineTo(dots(x2), dots(y2));
    }
    void circle(double x, double y, double r) {
        s_.ellipse(dots(x - r), dots(y - r), dots(x + r), dots(y + r));
    }

  private:
    DrawingSurface& s_;
    double unit_; // dots
};

// The words of `text` in lines no wider than `width` units.
std::vector<std::string> wrapped(const Page& page, std::string_view text, double width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::string_view paragraph = text.substr(start, end - start);
        while (!paragraph.empty()) {
            const std::size_t space = paragraph.find(' ');
            const std::string_view word = paragraph.substr(0, space);
            const std::string joined = line.empty() ? std::string(word) : line + " " += word;
            if (!line.empty() && page.width(joined) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = joined;
            }
            paragraph =
                space == std::string_view::npos ? std::string_view{} : paragraph.substr(space + 1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The section's outline from its left bank to its right, with the lowest point at z = 0: a
// surveyed section's own points, any other as the walls at the half top width on either side of
// its axis, from its top down to its invert and up again.
std::vector<Point> outline(const SectionShape& shape, double maxDepth) {
    std::vector<Point> points;
    if (const auto* surveyed = std::get_if<SurveyedShape>(&shape.dimensions)) {
        for (const SurveyPoint& p : surveyed->points()) {
            points.push_back({p.station, p.elevation - surveyed->lowestElevation()});
        }
        return points;
    }
    constexpr int Steps = 120;
    std::vector<Point> right;
    for (int i = 0; i <= Steps; ++i) {
        const double h = maxDepth * i / Steps;
        right.push_back({sectionAtDepth(shape, h).topWidth / 2.0, h});
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        points.push_back({-it->x, it->z});
    }
    points.insert(points.end(), right.begin(), right.end());
    return points;
}

// Where the level z crosses the outline, left to right: the pairs are the water's stretches.
std::vector<double> crossings(const std::vector<Point>& points, double z) {
    std::vector<double> xs;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[i + 1];
        if ((a.z - z) * (b.z - z) < 0.0 || (a.z == z && b.z != z)) {
            xs.push_back(a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z));
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// A round length for a scale bar of about `length` m: 1, 2 or 5 times a power of ten.
double roundLength(double length) {
    const double power = std::pow(10.0, std::floor(std::log10(length)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= length) {
            return step * power;
        }
    }
    return power;
}

std::string metres(double value) {
    return fixedField(value, 0, 3) + " m";
}

// The section in the box (x, y, width, height), to scale, with the water at `depth` (m).
void drawSection(Page& page, const CalculationSheet& sheet, double x, double y, double width,
                 double height) {
    const SectionShape& shape = sheet.section.shape;
    const double maxDepth = fullSection(shape).maxDepth;
    const double depth = sheet.results.depth;
    const std::vector<Point> points = outline(shape, maxDepth);
    double left = points.front().x, right = left, top = 0.0;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.z);
    }
    if (!(right - left > 0.0) || !(top > 0.0)) {
        return;
    }
    // room on the right for the depths, below for the width and the scale bar
    const double drawWidth = width - 30.0;
    const double drawHeight = height - 14.0;
    const double scale = std::min(drawWidth / (right - left), drawHeight / top); // units a metre
    const double x0 = x + (drawWidth - scale * (right - left)) / 2.0 - scale * left;
    const double z0 = y + 4.0 + scale * top; // the invert on the page
    const auto px = [&](double metresX) { return x0 + scale * metresX; };
    const auto pz = [&](double metresZ) { return z0 - scale * metresZ; };

    // the water: a hatch of level lines up to the surface, which is drawn heavier
    page.pen(Water, 0.15);
    const double spacing = std::max(depth / 40.0, 0.8 / scale);
    for (double z = spacing / 2.0; z < depth; z += spacing) {
        const auto xs = crossings(points, z);
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            page.line(px(xs[i]), pz(z), px(xs[i + 1]), pz(z));
        }
    }
    page.pen(Water, 0.5);
    const auto surface = crossings(points, depth);
    for (std::size_t i = 0; i + 1 < surface.size(); i += 2) {
        page.line(px(surface[i]), pz(depth), px(surface[i + 1]), pz(depth));
    }
    page.pen(Black, 0.45);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        page.line(px(points[i].x), pz(points[i].z), px(points[i + 1].x), pz(points[i + 1].z));
    }

    // the depths on the right: the water's and the section's
    page.font(ReportFont, 8);
    page.pen(Grey, 0.2);
    const double dimX = px(right) + 4.0;
    page.line(dimX, pz(0.0), dimX, pz(top));
    for (const double z : {0.0, depth, top}) {
        page.line(dimX - 1.5, pz(z), dimX + 1.5, pz(z));
    }
    const double lh = page.lineHeight();
    page.text(dimX + 2.0, pz(depth) - lh / 2.0, "h = " + metres(depth));
    page.text(dimX + 2.0, pz(top) - lh / 2.0, "Hmax = " + metres(maxDepth));
    // the width of the water's surface over it, the section's width under it
    if (surface.size() >= 2) {
        const std::string t = "T = " + metres(surface.back() - surface.front());
        page.text(px((surface.front() + surface.back()) / 2.0) - page.width(t) / 2.0,
                  pz(depth) - lh - 0.5, t);
    }
    const double below = pz(0.0) + 2.0;
    page.line(px(left), below, px(right), below);
    page.line(px(left), below - 1.0, px(left), below + 1.0);
    page.line(px(right), below - 1.0, px(right), below + 1.0);
    const std::string b = "B = " + metres(right - left);
    page.text(px((left + right) / 2.0) - page.width(b) / 2.0, below + 0.5, b);
    // a scale bar, since the page's size in millimetres is the printer's to choose
    const double bar = roundLength((right - left) / 3.0);
    const double barY = below + lh + 2.0;
    page.pen(Black, 0.3);
    page.line(x, barY, x + scale * bar, barY);
    page.line(x, barY - 1.0, x, barY + 1.0);
    page.line(x + scale * bar, barY - 1.0, x + scale * bar, barY + 1.0);
    page.text(x + scale * bar + 2.0, barY - lh / 2.0, significantDecimal(bar, 3) + " m");
}

// The sheet's flow and slope as its units show them. The page writes a flow in m³/s with the
// symbol whatever the language; a slope in J x 10000 says so in its label, as the report does.
struct ShownUnits {
    explicit ShownUnits(Units units)
        : flow(unitEntry(units.flow)), slope(unitEntry(units.slope)),
          cubicMetres(units.flow == FlowUnit::CubicMetres),
          tenThousandths(units.slope == SlopeUnit::TenThousandths) {}

    std::string flowValue(double q) const { return fixedField(q * flow.perSi, 0, flow.decimals); }
    std::string slopeValue(double j) const {
        return fixedField(j * slope.perSi, 0, slope.decimals);
    }
    std::string_view flowSymbol() const {
        return cubicMetres ? std::string_view("m³/s") : text(flow.fieldLabel);
    }
    std::string_view slopeSymbol() const {
        return tenThousandths ? std::string_view() : text(slope.fieldLabel);
    }
    TextId slopeLabel() const {
        return tenThousandths ? TextId::SheetReportSlope : TextId::SheetReportSlopeIn;
    }
    std::string flowAxis() const {
        return cubicMetres ? std::string(text(TextId::GraphFlowAxis))
                           : "Q[" + std::string(flowSymbol()) + "]";
    }
    // The curve's heading: "... a J x 10000 = 10.000" or "... a J = 1.0000 ‰".
    std::string curveHeading(double j) const {
        if (tenThousandths) {
            return std::string(text(TextId::SheetReportRatingCurve)) + slopeValue(j);
        }
        return std::string(text(TextId::SheetReportRatingCurveIn)) + slopeValue(j) + " " +
               std::string(slopeSymbol());
    }

    const UnitEntry& flow;
    const UnitEntry& slope;
    bool cubicMetres;
    bool tenThousandths;
};

struct ValueRow {
    TextId label;
    std::string value;
    std::string_view unit;
};

// The rows of given or computed values: the given ones are the problem's inputs.
std::vector<ValueRow> valueRows(const CalculationSheet& sheet, bool given) {
    const SolvedState& r = sheet.results;
    const ShownUnits shown(sheet.units);
    std::vector<ValueRow> rows;
    const bool flowGiven = sheet.problem != Problem::Flow;
    const bool slopeGiven = sheet.problem != Problem::Slope;
    const bool depthGiven = sheet.problem != Problem::Depth;
    if (flowGiven == given) {
        rows.push_back({TextId::SheetReportFlow, shown.flowValue(r.flow), shown.flowSymbol()});
    }
    if (slopeGiven == given) {
        rows.push_back({shown.slopeLabel(), shown.slopeValue(r.slope), shown.slopeSymbol()});
    }
    if (depthGiven == given) {
        rows.push_back({TextId::SheetReportDepth, fixedField(r.depth * 100.0, 0, 2), "cm"});
    }
    if (given) {
        rows.push_back({TextId::SheetReportWater, fixedField(sheet.waterTemperature, 0, 1), "°C"});
        return rows;
    }
    rows.push_back({TextId::SheetReportVelocity, fixedField(r.velocity, 0, 3), "m/s"});
    rows.push_back({TextId::SheetReportArea, fixedField(r.area, 0, 4), "m²"});
    rows.push_back({TextId::SheetReportRadius, fixedField(r.radius, 0, 4), "m"});
    rows.push_back({TextId::SheetReportMaxDepth, fixedField(r.maxDepth * 100.0, 0, 2), "cm"});
    if (r.maxDepth > 0.0) {
        rows.push_back({TextId::SheetReportFill, fixedField(r.depth / r.maxDepth, 0, 3), ""});
    }
    if (r.secondDepth) {
        rows.push_back(
            {TextId::SheetReportSecondDepth, fixedField(*r.secondDepth * 100.0, 0, 2), "cm"});
    }
    return rows;
}

// The given and computed values, one a line: label, value, unit. Returns where it ended.
double drawValues(Page& page, const CalculationSheet& sheet, double x, double y, double width) {
    constexpr std::array Unknown = {TextId::SheetReportUnknownFlow, TextId::SheetReportUnknownSlope,
                                    TextId::SheetReportUnknownDepth};
    const FormulaEntry& formula = formulaEntry(sheet.roughness.formula);
    std::string formulaLine = std::string(text(TextId::SheetReportFormula)) + ": ";
    formulaLine += text(formula.reportName);
    if (sheet.roughness.sectionN) {
        formulaLine += "," + std::string(text(TextId::GraphSectionN));
    }
    // the coefficient a line of its own, as the values are: beside the formula's name it
    // would run off the page
    const bool coefficientLine = formula.takesCoefficient && !sheet.roughness.sectionN;
    page.font(ReportFont, 9);
    const double lh = page.lineHeight();
    const double valueRight = x + width - 12.0;
    for (const bool given : {true, false}) {
        page.font(ReportFont, 11);
        page.text(x, y, text(given ? TextId::SheetReportGiven : TextId::SheetReportComputed));
        y += page.lineHeight();
        page.font(ReportFont, 9);
        if (given) {
            page.text(x, y, text(Unknown.at(static_cast<std::size_t>(sheet.problem))));
            y += lh;
            page.text(x, y, formulaLine);
            y += lh;
            if (coefficientLine) {
                page.text(x, y, text(formula.coefficientLabel));
                page.rightText(valueRight, y, fixedField(sheet.roughness.coefficient, 0, 4));
                y += lh;
            }
        }
        for (const ValueRow& row : valueRows(sheet, given)) {
            page.text(x, y, text(row.label));
            page.rightText(valueRight, y, row.value);
            page.text(valueRight + 1.5, y, row.unit);
            y += lh;
        }
        y += lh / 2.0;
    }
    return y;
}

// A value for an axis' tick, with as many decimals as its step needs.
std::string tickLabel(double value, double step) {
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))) + 1, 0, 6);
    return fixedField(value, 0, decimals);
}

// The rating curve at the sheet's slope in the box, flow up and depth across, with the
// working point marked.
void drawCurve(Page& page, const CalculationSheet& sheet, double x, double y, double width,
               double height) {
    const SolvedState& r = sheet.results;
    const ShownUnits shown(sheet.units);
    const RatingCurveTable curve =
        computeRatingCurve(sheet.section.shape, sheet.roughness, r.slope);
    page.font(ReportFont, 10);
    page.text(x, y, shown.curveHeading(r.slope));
    y += page.lineHeight() + 1.0;
    if (!ratingCurveDrawable(curve)) {
        page.font(ReportFont, 9);
        page.text(x, y, text(TextId::CurveNotDrawable));
        return;
    }
    double hMax = r.depth, qMax = r.flow;
    for (int i = 0; i < RatingCurvePoints; ++i) {
        hMax = std::max(hMax, curve.depth[i]);
        qMax = std::max(qMax, curve.flow[i]);
    }
    page.font(ReportFont, 8);
    const double lh = page.lineHeight();
    const double left = x + 16.0, bottom = y + height - 2.0 * lh, right = x + width, top = y + 1.0;
    const auto px = [&](double h) { return left + (right - left) * h / hMax; };
    const auto py = [&](double q) { return bottom - (bottom - top) * q / qMax; };
    constexpr int Ticks = 5;
    for (int i = 0; i <= Ticks; ++i) {
        page.pen(Grey, 0.1);
        const double h = hMax * i / Ticks, q = qMax * i / Ticks;
        page.line(px(h), top, px(h), bottom);
        page.line(left, py(q), right, py(q));
        const std::string hLabel = tickLabel(h, hMax / Ticks);
        page.text(px(h) - page.width(hLabel) / 2.0, bottom + 0.5, hLabel);
        page.rightText(left - 1.0, py(q) - lh / 2.0,
                       tickLabel(q * shown.flow.perSi, qMax * shown.flow.perSi / Ticks));
    }
    page.pen(Black, 0.3);
    page.line(left, bottom, right, bottom);
    page.line(left, bottom, left, top);
    page.rightText(right, bottom + lh, text(TextId::GraphDepthAxis));
    page.text(x, top - lh, shown.flowAxis());

    page.pen(Curve, 0.4);
    double lastH = 0.0, lastQ = 0.0;
    for (int i = 0; i < RatingCurvePoints; ++i) {
        page.line(px(lastH), py(lastQ), px(curve.depth[i]), py(curve.flow[i]));
        lastH = curve.depth[i];
        lastQ = curve.flow[i];
    }
    page.pen(Marker, 0.25);
    page.line(px(r.depth), bottom, px(r.depth), py(r.flow));
    page.line(left, py(r.flow), px(r.depth), py(r.flow));
    page.pen(Marker, 0.5);
    page.circle(px(r.depth), py(r.flow), 1.2);
    page.font(ReportFont, 8, Marker);
    const std::string label = std::string(text(TextId::SheetReportWorkingPoint)) + " (" +
                              metres(r.depth) + "; " + shown.flowValue(r.flow) + " " +
                              std::string(shown.flowSymbol()) + ")";
    // above and to the left of the point, clear of a rising curve, unless the top is too near
    const double labelX = std::max(left + 1.0, px(r.depth) - page.width(label) - 2.0);
    const double labelY = py(r.flow) - lh - 1.0 > top ? py(r.flow) - lh - 1.0 : py(r.flow) + 1.0;
    page.text(labelX, labelY, label);
}

} // namespace

std::string sheetReportTitle(const CalculationSheet& sheet) {
    return sheet.title.empty() ? std::string(text(TextId::SheetReportHeading)) : sheet.title;
}

void drawSheetReport(const CalculationSheet& sheet, DrawingSurface& surface) {
    Page page(surface);
    double y = 0.0;
    page.font(ReportFont, 18);
    page.text(0.0, y, text(TextId::SheetReportHeading));
    y += page.lineHeight();
    if (!sheet.title.empty()) {
        page.font(ReportFont, 13);
        page.text(0.0, y, sheet.title);
        y += page.lineHeight();
    }
    page.font(ReportFont, 9);
    const double lh = page.lineHeight();
    page.text(0.0, y, std::string(text(TextId::SheetReportDate)) + sheet.date);
    y += lh;
    // the notes, up to six lines
    const auto notes = wrapped(page, sheet.notes, PageUnits);
    constexpr std::size_t NoteLines = 6;
    for (std::size_t i = 0; i < std::min(notes.size(), NoteLines); ++i) {
        page.text(0.0, y,
                  i + 1 == NoteLines && notes.size() > NoteLines ? notes[i] + " …" : notes[i]);
        y += lh;
    }
    y += 1.0;
    page.pen(Grey, 0.2);
    page.line(0.0, y, PageUnits, y);
    y += 2.0;

    page.font(ReportFont, 11);
    page.text(0.0, y, text(TextId::SheetReportSection));
    y += page.lineHeight();
    page.font(ReportFont, 9);
    // the description wraps inside the section's column, clear of the values beside it
    constexpr double SectionWidth = 92.0;
    const double descriptionTop = y;
    for (const std::string& line : wrapped(page, sheet.section.description, SectionWidth)) {
        page.text(0.0, y, line);
        y += lh;
    }
    const double sectionTop = y;
    const double sectionHeight = 74.0;
    drawSection(page, sheet, 0.0, sectionTop, SectionWidth, sectionHeight);
    const double valuesEnd = drawValues(page, sheet, 98.0, descriptionTop - lh, 82.0);
    y = std::max(sectionTop + sectionHeight, valuesEnd) + 2.0;

    // the details' first line is their heading
    page.font(ReportFixedFont, 8);
    const double fixedLine = page.lineHeight();
    for (const std::string& line : hydraulicDetailsLines(
             hydraulicDetails(sheet.section.shape, sheet.roughness, sheet.results))) {
        page.text(0.0, y, line);
        y += fixedLine;
    }
    y += 3.0;
    drawCurve(page, sheet, 0.0, y, PageUnits, std::max(40.0, page.height() - y - 2.0));
}

} // namespace varenzo
