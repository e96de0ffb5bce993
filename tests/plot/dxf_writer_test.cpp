#include "plot/dxf_writer.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "plot/device_layer.h"
#include "plot_test_support.h"

using namespace varenzo;

namespace {

using Lines = std::vector<std::string>;

// A plotter on the DXF device, writing into a temporary directory.
class DxfDrawing : public ::testing::Test {
  protected:
    // One drawing from openPlot to closePlot into `name`; its lines, empty when no file.
    Lines draw(const std::string& name, const std::function<void(Plotter&)>& primitives) {
        r.plot.PlotFileName = dir.file(name);
        r.plotter.openPlot();
        primitives(r.plotter);
        r.plotter.closePlot();
        const auto bytes = readWholeFile(dir.file(name));
        return bytes ? splitLines(*bytes) : Lines{};
    }
    std::vector<DxfEntity> entitiesOf(const Lines& lines) { return dxfEntities(lines); }

    TempDir dir;
    PlotterOnRecording r{PlotDevice::DxfFile};
};

TEST_F(DxfDrawing, AnEmptyDrawingIsEightCrLfLines) {
    draw("empty.dxf", [](Plotter&) {});
    EXPECT_EQ(readWholeFile(dir.file("empty.dxf")),
              "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    EXPECT_TRUE(r.messages.messages.empty());
    EXPECT_FALSE(r.plot.StopFlag);
    EXPECT_TRUE(r.surface.calls.empty()) << "the DXF device leaves the screen alone";
}

TEST_F(DxfDrawing, ALineInDeviceUnits) {
    const Lines lines = draw("line.dxf", [](Plotter& p) { p.drawLine(10, 20, 110, 20); });
    const Lines entity(lines.begin() + 5, lines.end() - 3);
    EXPECT_EQ(entity, (Lines{"LINE",   "  8",   "0",     " 62",   "     7", "  5", "1",
                             " 10",    "10.00", " 20",   "20.00", " 30",    "0.0", " 11",
                             "110.00", " 21",   "20.00", " 31",   "0.0",    "  0"}));
}

TEST_F(DxfDrawing, TextsAndCirclesWithTheirNumbers) {
    const Lines lines = draw("text.dxf", [](Plotter& p) {
        p.outText("#Velocità", 72, -3.5);
        p.outText(std::string(100, 'a'), 0, 0);
        p.drawCircle(100, 50, 2.347);
    });
    const Lines text(lines.begin() + 5, lines.begin() + 24);
    EXPECT_EQ(text, (Lines{"TEXT", "  8", "0", " 62", "     7", "  5", "1", " 10", "72.00", " 20",
                           "-3.50", " 30", "0.0", " 40", " 8.0", "  1", " Velocit\\U+00E0", "  0",
                           "TEXT"}))
        << "ASCII on disk, the accented letter escaped";
    EXPECT_DOUBLE_EQ(r.plot.DxfTextHeight, 8);
    const auto entities = entitiesOf(lines);
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[1]["  1"], " " + std::string(79, 'a')) << "at most 80 characters";
    EXPECT_EQ(entities[2].type, "CIRCLE");
    EXPECT_EQ(entities[2].groups,
              (std::vector<std::pair<std::string, std::string>>{{"  8", "0"},
                                                                {" 62", "     7"},
                                                                {"  5", "3"},
                                                                {" 10", "100.00"},
                                                                {" 20", "50.00"},
                                                                {" 30", "0.0"},
                                                                {" 40", "2.35"}}));
}

TEST_F(DxfDrawing, LineBreaksInATextStayInsideItsValue) {
    const Lines lines = draw("breaks.dxf", [](Plotter& p) {
        p.outText("#riga 1\r\nriga 2\rriga 3\n\t", 0, 0);
        p.drawCircle(100, 50, 2);
    });
    const auto entities = entitiesOf(lines);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0]["  1"], " riga 1  riga 2 riga 3  ");
    EXPECT_EQ(entities[1].type, "CIRCLE");
    EXPECT_EQ(lines.back(), "EOF");
}

TEST_F(DxfDrawing, ColourCodesMapToDxfColours) {
    const std::pair<std::uint16_t, const char*> cases[] = {{0, "7"},  {1, "7"},  {2, "3"},
                                                           {3, "5"},  {4, "1"},  {9, "7"},
                                                           {11, "4"}, {14, "2"}, {15, "7"}};
    const Lines lines = draw("colours.dxf", [&](Plotter& p) {
        for (const auto& [code, number] : cases) {
            p.setColour(code);
            p.drawLine(0, 0, 1, 1);
        }
    });
    const auto entities = entitiesOf(lines);
    ASSERT_EQ(entities.size(), std::size(cases));
    for (std::size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(entities[i][" 62"], std::string("     ") + cases[i].second) << cases[i].first;
    }
}

TEST_F(DxfDrawing, HandlesContinueAcrossFilesAndWrapAt65536) {
    const auto handles = [&](const Lines& lines) {
        std::vector<std::string> found;
        for (const auto& e : entitiesOf(lines)) {
            found.push_back(e["  5"]);
        }
        return found;
    };
    const auto threeLines = [](Plotter& p) {
        p.moveTo(0, 0);
        p.lineTo(10, 0);
        p.lineTo(10, 10);
        p.drawRect(1, 1, 2, 2);
    };
    const Lines first = draw("first.dxf", threeLines);
    EXPECT_EQ(handles(first), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    // Two lineTo in a row: the second line starts where the first ended.
    const auto entities = entitiesOf(first);
    EXPECT_EQ(entities[1][" 10"] + "," + entities[1][" 20"], "10.00,0.00");
    EXPECT_EQ(entities[1][" 11"] + "," + entities[1][" 21"], "10.00,10.00");
    // The same name again: the file is replaced, and numbering goes on.
    EXPECT_EQ(handles(draw("first.dxf", threeLines)),
              (std::vector<std::string>{"7", "8", "9", "10", "11", "12"}));
    r.plot.frame.entityCounter = 65533;
    EXPECT_EQ(handles(draw("wrap.dxf", threeLines)),
              (std::vector<std::string>{"65534", "65535", "0", "1", "2", "3"}));
}

// A file that cannot be created is reported once and counts no entities; the next export is
// not affected.
TEST_F(DxfDrawing, AFileThatCannotBeCreatedLeavesNothing) {
    std::filesystem::create_directory(dir.file("sub.dxf"));
    // The message names the file, or the folder missing on the way to it, and the reason.
    const std::pair<const char*, std::string> cases[] = {
        {"missing/plot.dxf",
         dir.file("missing") + ": " + std::string(text(TextId::SystemNoSuchFile))},
        {"sub.dxf", dir.file("sub.dxf") + ": " + std::string(text(TextId::SystemIsFolder))}};
    for (const auto& [name, reason] : cases) {
        r.messages.messages.clear();
        r.plot.frame.entityCounter = 41;
        draw(name, [](Plotter& p) {
            p.drawLine(0, 0, 1, 1);
            p.outText("a", 0, 0);
        });
        EXPECT_EQ(r.messages.messages, (std::vector<std::string>{reason})) << name;
        EXPECT_TRUE(r.plot.StopFlag) << name;
        EXPECT_EQ(r.plot.frame.entityCounter, 41) << name;
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"sub.dxf"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub.dxf")));

    const Lines lines = draw("good.dxf", [](Plotter& p) { p.drawLine(0, 0, 1, 1); });
    EXPECT_FALSE(r.plot.StopFlag);
    EXPECT_EQ(entitiesOf(lines).at(0)["  5"], "42");
}

TEST_F(DxfDrawing, AFailedWriteIsReportedWithItsReasonAndLeavesNoFile) {
    std::filesystem::create_directory(dir.file("gone"));
    r.plot.frame.entityCounter = 7;
    draw("gone/plot.dxf", [&](Plotter& p) {
        p.drawLine(0, 0, 1, 1);
        std::filesystem::remove(dir.file("gone"));
    });
    ASSERT_EQ(r.messages.messages.size(), 1u);
    // the reason alone, without a word of an I/O error that hides it
    EXPECT_EQ(r.messages.messages[0].find(text(TextId::DiskIoError)), std::string::npos)
        << r.messages.messages[0];
    EXPECT_NE(r.messages.messages[0].find(text(TextId::SystemNoSuchFile)), std::string::npos);
    EXPECT_TRUE(r.plot.StopFlag);
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_EQ(r.plot.frame.entityCounter, 7) << "handles of an unwritten file are given back";
}

} // namespace
