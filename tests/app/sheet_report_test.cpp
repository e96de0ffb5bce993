#include "app/sheet_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/formulas.h"
#include "plot/recording_surface.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

struct Segment {
    Rgb colour;
    int width;
    double x1, y1, x2, y2;
};

// The lines of a recorded drawing with the pen each was drawn with.
std::vector<Segment> segments(const RecordingSurface& surface) {
    std::vector<Segment> out;
    Rgb colour = 0;
    int width = 0;
    double x = 0, y = 0;
    for (const SurfaceCall& c : surface.calls) {
        if (c.kind == SurfaceCall::Kind::PenColour) {
            colour = static_cast<Rgb>(c.args[0]);
        } else if (c.kind == SurfaceCall::Kind::PenWidth) {
            width = c.args[0];
        } else if (c.kind == SurfaceCall::Kind::MoveTo) {
            x = c.args[0];
            y = c.args[1];
        } else if (c.kind == SurfaceCall::Kind::LineTo) {
            out.push_back({colour, width, x, y, double(c.args[0]), double(c.args[1])});
            x = c.args[0];
            y = c.args[1];
        }
    }
    return out;
}

CalculationSheet channelSheet(std::string notes) {
    AppState state = stateWithKnownSections(); // rectangular 1: b 100 cm, h max 50 cm
    state.RoughnessCoefficient = 0.015;
    select(state, SectionFamily::Rectangular, 1);
    const ProblemInputs given{0.2, 0.001, 0.0};
    const ProblemResult solved =
        solveProblem(state.selectedShape().value(), state.roughness(), Problem::Depth, given);
    CalculationSheet sheet = makeSheet(state, Problem::Depth, given, solved.solved.value());
    sheet.title = "Canale di gronda";
    sheet.notes = std::move(notes);
    return sheet;
}

TEST(SheetReport, DrawsTheSectionToScaleWithTheWaterAtItsDepthAndMarksTheWorkingPoint) {
    const CalculationSheet sheet = channelSheet("");
    RecordingSurface page({9000, 12800});
    page.charWidth = 8.0;
    drawSheetReport(sheet, page);
    const auto lines = segments(page);

    // the section: the outline, heavy and black, drawn first among the black lines
    constexpr Rgb Black = 0x000000, Water = 0x1f6fd0, Curve = 0x0000c0;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    int outlineWidth = -1;
    for (const Segment& s : lines) {
        if (s.colour != Black || (outlineWidth >= 0 && s.width != outlineWidth)) {
            if (outlineWidth >= 0 && s.colour != Black) {
                break;
            }
            continue;
        }
        outlineWidth = s.width;
        left = std::min({left, s.x1, s.x2});
        right = std::max({right, s.x1, s.x2});
        top = std::min({top, s.y1, s.y2});
        bottom = std::max({bottom, s.y1, s.y2});
    }
    ASSERT_GT(right - left, 0.0);
    EXPECT_NEAR((right - left) / (bottom - top), 100.0 / 50.0, 0.02); // b / h max
    // the water's surface: the heaviest water line, across the channel at h / h max
    const Segment* surface = nullptr;
    for (const Segment& s : lines) {
        if (s.colour == Water && (surface == nullptr || s.width > surface->width)) {
            surface = &s;
        }
    }
    ASSERT_NE(surface, nullptr);
    EXPECT_NEAR((bottom - surface->y1) / (bottom - top), sheet.results.depth / 0.5, 0.01);
    EXPECT_NEAR(std::fabs(surface->x2 - surface->x1), right - left, 0.01 * (right - left));

    // the working point lies on the rating curve
    std::vector<Segment> curve;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(curve),
                 [&](const Segment& s) { return s.colour == Curve; });
    ASSERT_EQ(curve.size(), std::size_t(RatingCurvePoints));
    const auto marker = std::find_if(page.calls.begin(), page.calls.end(), [](const auto& c) {
        return c.kind == SurfaceCall::Kind::Ellipse;
    });
    ASSERT_NE(marker, page.calls.end());
    const double mx = (marker->args[0] + marker->args[2]) / 2.0;
    const double my = (marker->args[1] + marker->args[3]) / 2.0;
    const double chartHeight = curve.front().y1 - curve.back().y2;
    double nearest = std::numeric_limits<double>::max();
    for (const Segment& s : curve) {
        if (mx >= s.x1 && mx <= s.x2) {
            nearest = std::fabs(s.y1 + (s.y2 - s.y1) * (mx - s.x1) / (s.x2 - s.x1) - my);
        }
    }
    EXPECT_LT(nearest, 0.01 * chartHeight);
}

TEST(SheetReport, LongNotesAreWrappedWithinThePageAndCutAfterSixLines) {
    std::string notes;
    for (int i = 0; i < 80; ++i) {
        notes += "verifica del tratto a valle ";
    }
    RecordingSurface page({9000, 12800});
    page.charWidth = 8.0;
    drawSheetReport(channelSheet(notes), page);
    int noteLines = 0;
    int fontSize = 0;
    std::string last;
    for (const SurfaceCall& c : page.calls) {
        if (c.kind == SurfaceCall::Kind::FontSize) {
            fontSize = c.args[0];
        }
        if (c.kind == SurfaceCall::Kind::Text && c.text.find("tratto") != std::string::npos) {
            ++noteLines;
            last = c.text;
            const double width = 8.0 * fontSize * static_cast<double>(c.text.size());
            EXPECT_LE(c.args[0] + width, 9000.0 + 8.0 * fontSize * 2) << c.text;
        }
    }
    EXPECT_EQ(noteLines, 6);
    EXPECT_THAT(last, testing::EndsWith(" …"));
}

} // namespace

// Every text of the page stays on it, whatever the formula: the longest coefficient label
// ("scabrezza parete k [mm]") once ran off the right edge beside the formula's name.
TEST(SheetReport, EveryTextStaysOnThePageForEveryFormula) {
    const std::pair<ResistanceFormula, double> formulas[] = {
        {ResistanceFormula::Manning, 0.013}, {ResistanceFormula::Chezy, 0.16},
        {ResistanceFormula::Pvc, 0.0},       {ResistanceFormula::Strickler, 75.0},
        {ResistanceFormula::Kutter, 0.35},   {ResistanceFormula::Colebrook, 1.5}};
    for (const auto& [formula, coefficient] : formulas) {
        CalculationSheet sheet = channelSheet("");
        sheet.roughness.formula = formula;
        sheet.roughness.coefficient = coefficient;
        RecordingSurface page({9000, 12800});
        page.charWidth = 8.0;
        drawSheetReport(sheet, page);
        int fontSize = 0;
        bool coefficientShown = false;
        for (const SurfaceCall& c : page.calls) {
            if (c.kind == SurfaceCall::Kind::FontSize) {
                fontSize = c.args[0];
            }
            if (c.kind == SurfaceCall::Kind::Text) {
                const double width = 8.0 * fontSize * static_cast<double>(c.text.size());
                // the label of the curve's last tick, centred on it, may stand half out into
                // the paper's margin
                EXPECT_LE(c.args[0] + width, 9000.0 + 8.0 * fontSize * 2) << c.text;
                coefficientShown |= c.text == text(formulaEntry(formula).coefficientLabel);
            }
        }
        EXPECT_EQ(coefficientShown, formulaEntry(formula).takesCoefficient);
    }
}

// The page shows the flow and the slope in the units the sheet was saved in: its values, the
// curve's heading, its flow axis and the working point.
TEST(SheetReport, ValuesAndCurveAreInTheSheetsUnits) {
    struct Case {
        Units units;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{FlowUnit::CubicMetres, SlopeUnit::TenThousandths},
         {"0.20000", "m³/s", "Pendenza J x 10000", "10.000",
          "Scala di deflusso a J x 10000 = 10.000", "Q[mc/s]"}},
        {{FlowUnit::Litres, SlopeUnit::PerMille},
         {"200.00", "l/s", "Pendenza J", "1.0000", "‰", "Scala di deflusso a J = 1.0000 ‰",
          "Q[l/s]"}},
        {{FlowUnit::Litres, SlopeUnit::Ratio},
         {"200.00", "l/s", "0.0010000", "m/m", "Scala di deflusso a J = 0.0010000 m/m"}},
    };
    for (const Case& c : cases) {
        CalculationSheet sheet = channelSheet("");
        sheet.units = c.units;
        RecordingSurface page({9000, 12800});
        page.charWidth = 8.0;
        drawSheetReport(sheet, page);
        std::vector<std::string> texts;
        double largestTick = 0.0;
        for (const SurfaceCall& call : page.calls) {
            if (call.kind == SurfaceCall::Kind::Text) {
                texts.push_back(call.text);
            }
        }
        for (const std::string& expected : c.texts) {
            EXPECT_THAT(texts, testing::Contains(expected)) << expected;
        }
        const std::string point = "; " + c.texts[0] + " " + c.texts[1] + ")";
        EXPECT_THAT(texts, testing::Contains(testing::EndsWith(point))) << point;
        // the flow axis' ticks reach the working point's flow in the same unit (the value's
        // own line aside)
        for (const std::string& t : texts) {
            if (t != c.texts[0] && !t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) &&
                t.find_first_not_of("0123456789.") == std::string::npos) {
                largestTick = std::max(largestTick, std::stod(t));
            }
        }
        EXPECT_GE(largestTick, std::stod(c.texts[0])) << c.texts[0];
    }
}
