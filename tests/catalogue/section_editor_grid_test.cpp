#include "catalogue/section_editor_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/section_editor_layout.h"

using namespace varenzo;

TEST(EditorGrid, ChannelCellsHoldOneDecimalInSixCharactersInTheFilesColumnOrder) {
    const ChannelSection channel{50.0, 80.0, 30.0}; // width, maxDepth, sideAngle
    EXPECT_EQ(channelGridRow(channel), (GridRow{"  50.0", "  30.0", "  80.0"}));
    EXPECT_EQ(channelGridRow({65535.0, 0.0, 7.0}), (GridRow{"65535.0", "   7.0", "   0.0"}));
    EXPECT_EQ(editorRowNumber(7), "  7");
    EXPECT_EQ(editorRowNumber(100), "100");
}

TEST(EditorGrid, SpecialCellsHoldIntegersInSevenCharacters) {
    EXPECT_EQ(specialGridRow({10, 127, 837}), (GridRow{"     10", "    127", "    837"}));
    EXPECT_EQ(specialEditorCaption(7), "sezione speciale: 7");
    EXPECT_EQ(specialEditorCaption(25), "sezione speciale:25");
}

TEST(EditorGrid, HeadersAndRowsFollowTheMode) {
    EXPECT_EQ(editorRowCount(SectionEditorMode::Rectangular), 100);
    EXPECT_EQ(editorRowCount(SectionEditorMode::Trapezoidal), 100);
    EXPECT_EQ(editorRowCount(SectionEditorMode::Special), 20);
    EXPECT_EQ(editorHeaders(SectionEditorMode::Trapezoidal)[3], "h max[cm]");
    EXPECT_EQ(editorHeaders(SectionEditorMode::Special)[0], "progressivo");
    EXPECT_EQ(editorHeaders(SectionEditorMode::Special)[3], "sezione  [cmq]");
}

TEST(EditorGrid, TheFirstCellThatWouldNotReadBackAsTypedIsNamedByRowAndHeader) {
    std::vector<GridRow> rows(100, GridRow{"  50.0", "", " 7 "});
    EXPECT_EQ(firstUnstorableCell(SectionEditorMode::Rectangular, rows), std::nullopt);
    // a special section holds what its file writes in 7 characters
    const std::vector<GridRow> large(20, GridRow{"  500", "70000", "9999999"});
    EXPECT_EQ(firstUnstorableCell(SectionEditorMode::Special, large), std::nullopt);

    struct Case {
        const char* cell;
        int row;
        int column;
        SectionEditorMode mode;
        const char* message;
    } cases[] = {
        {"12.7", 12, 2, SectionEditorMode::Rectangular,
         "valore non intero da 0 a 65535 alla riga 12, colonna alfa!"},
        {"abc", 1, 1, SectionEditorMode::Trapezoidal,
         "valore non intero da 0 a 65535 alla riga 1, colonna b (cm)!"},
        {"70000", 100, 3, SectionEditorMode::Rectangular,
         "valore non intero da 0 a 65535 alla riga 100, colonna h max[cm]!"},
        {"-3", 20, 3, SectionEditorMode::Special,
         "valore non intero da 0 a 9999999 alla riga 20, colonna sezione  [cmq]!"},
        {"10000000", 2, 2, SectionEditorMode::Special,
         "valore non intero da 0 a 9999999 alla riga 2, colonna perimetro[cm]!"},
    };
    for (const auto& c : cases) {
        std::vector<GridRow> faulty = rows;
        faulty[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)] =
            c.cell;
        if (c.row < 100) {
            faulty.back()[0] = "later fault"; // the first one in row order is reported
        }
        const auto cell = firstUnstorableCell(c.mode, faulty);
        ASSERT_TRUE(cell.has_value()) << c.cell;
        EXPECT_EQ(*cell, (GridCell{c.row, c.column})) << c.cell;
        EXPECT_EQ(unstorableCellMessage(c.mode, *cell), c.message);
    }
}

// A special page's row in use needs all three values: an emptied or zero cell is named by its
// row and column; rows left wholly empty are not in use.
TEST(EditorGrid, AnEmptyOrZeroCellOfASpecialRowInUseIsNamedByRowAndHeader) {
    std::vector<GridRow> rows(20, GridRow{"", "", ""});
    rows[0] = {"10", "127", "837"};
    rows[1] = {"20", "180", "2100"};
    EXPECT_EQ(firstEmptySpecialCell(rows), std::nullopt);
    struct Case {
        int row;
        int column;
        const char* cell;
        const char* message;
    } cases[] = {
        {2, 2, "", "valore vuoto o zero alla riga 2, colonna perimetro[cm]!"},
        {1, 3, "0", "valore vuoto o zero alla riga 1, colonna sezione  [cmq]!"},
        {2, 1, " 0.0 ", "valore vuoto o zero alla riga 2, colonna H[cm]!"},
    };
    for (const auto& c : cases) {
        std::vector<GridRow> faulty = rows;
        faulty[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)] =
            c.cell;
        faulty[19] = {"300", "", "9000"}; // a later fault: the first in row order is named
        const auto cell = firstEmptySpecialCell(faulty);
        ASSERT_TRUE(cell.has_value()) << c.message;
        EXPECT_EQ(*cell, (GridCell{c.row, c.column}));
        EXPECT_EQ(emptySpecialCellMessage(*cell), c.message);
    }
}

TEST(EditorGrid, TheFirstChannelWhoseAngleLeavesNoWidthIsNamedByRow) {
    std::vector<GridRow> rows(100, GridRow{"100", "89", "50"});
    EXPECT_EQ(firstUnusableAngleRow(rows), std::nullopt);
    struct Case {
        const char* angle;
        int row;
    } cases[] = {{"90", 1}, {"  120 ", 37}, {"180", 100}};
    for (const auto& c : cases) {
        std::vector<GridRow> faulty = rows;
        faulty[static_cast<std::size_t>(c.row - 1)][AngleColumn - 1] = c.angle;
        if (c.row < 100) {
            faulty.back()[AngleColumn - 1] = "95"; // the first one in row order is reported
        }
        EXPECT_EQ(firstUnusableAngleRow(faulty), c.row) << c.angle;
    }
    EXPECT_EQ(unusableAngleMessage(37), "angolo alfa fuori dai limiti alla riga 37!");
}

TEST(EditorGrid, ASpecialNameWithACharacterTheArchiveCannotHoldIsRefusedByRowAndColumn) {
    EXPECT_EQ(refusedSpecialName(3, "Sezione è € ok"), std::nullopt);
    EXPECT_EQ(refusedSpecialName(3, "Sezione ✓"),
              "carattere «✓» non memorizzabile nella descrizione, riga 3, colonna 9!");
    EXPECT_EQ(refusedSpecialName(25, "日本"),
              "carattere «日» non memorizzabile nella descrizione, riga 25, colonna 1!");
}

TEST(EditorGrid, ASpecialPageIsStoredByTheArchiveRulesAndItsNameCutTo20Characters) {
    SpecialSection section;
    section.rows[19] = {1, 2, 3};
    std::array<GridRow, SpecialRowCount> page;
    page.fill(GridRow{"", "", ""});
    page[0] = {"  12.0", "   80", "800"};
    page[1] = {"65536", "7 cm", "x"};
    storeSpecialPage(section, "Canale a U con banchina laterale", page);
    EXPECT_EQ(section.name, "Canale a U con banch");
    EXPECT_EQ(section.rows[0].depth, 12);
    EXPECT_EQ(section.rows[0].perimeter, 80);
    EXPECT_EQ(section.rows[0].area, 800);
    // Cells the editor refuses before it stores a page are never cut into a number; a special
    // value holds what its file writes in 7 characters, beyond 16 bits.
    EXPECT_EQ(section.rows[1].depth, 65536);
    EXPECT_EQ(section.rows[1].perimeter, 0);
    EXPECT_EQ(section.rows[1].area, 0);
    EXPECT_EQ(section.rows[19].area, 0); // an empty cell reads 0

    storeSpecialPage(section, "Sezione àèìòù €", page);
    EXPECT_EQ(section.name, "Sezione àèìòù €"); // characters, not bytes, are counted

    // The name as the archive keeps it: one line, in Windows-1252.
    storeSpecialPage(section, "Canale\r\nsezione 日", page);
    EXPECT_EQ(section.name, "Canale  sezione ?");
    storeSpecialPage(section, std::string(25, '\x80'), page); // bytes that are no UTF-8
    EXPECT_EQ(section.name, std::string(20, '?'));
}

TEST(EditorLayout, ControlsOnA1024x768Screen) {
    const SectionEditorLayout channels =
        sectionEditorLayout(1024, 768, SectionEditorMode::Rectangular);
    EXPECT_EQ(channels.window, (Rect{1, 1, 1024, 768}));
    EXPECT_EQ(channels.grid, (Rect{2, 1, 573, 675})); // trunc(4 x 0.14 W) wide
    EXPECT_EQ(channels.columns, (std::array<int, 3>{112, 143, 143}));
    EXPECT_EQ(channels.picture, (Rect{577, 1, 409, 460}));
    EXPECT_EQ(channels.exitButton, (Rect{577, 614, 122, 57}));

    const SectionEditorLayout special = sectionEditorLayout(1024, 768, SectionEditorMode::Special);
    EXPECT_EQ(special.grid, (Rect{2, 1, 599, 675})); // trunc(3.25 x 0.18 W) wide
    EXPECT_EQ(special.columns, (std::array<int, 3>{112, 112, 194}));
    EXPECT_EQ(special.nextButton, (Rect{603, 307, 102, 57}));
    EXPECT_EQ(special.previousButton, (Rect{603, 422, 102, 57}));
    EXPECT_EQ(special.descriptionLabel, (Rect{603, 34, 153, 57}));
    EXPECT_EQ(special.descriptionField, (Rect{603, 94, 409, 46})); // 3 pixels below the label
    EXPECT_EQ(special.exitButton, (Rect{603, 614, 122, 57}));
}
