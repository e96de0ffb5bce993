#include "app/main_layout.h"

#include <gtest/gtest.h>

using namespace varenzo;

namespace {

void expectRect(const Rect& r, int left, int top, int width, int height) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
}

TEST(MainWindowLayout, FiguresOfA1024By768Screen) {
    const MainWindowLayout l = mainWindowLayout(1024, 768, 20);
    EXPECT_EQ(l.verticalGap, 38);
    EXPECT_EQ(l.horizontalGap, 10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.fields[i].left, 281);
        EXPECT_EQ(l.fields[i].width, 128);
        EXPECT_EQ(l.fields[i].height, 38);
        EXPECT_EQ(l.fields[i].top, l.labels[i].top);
        EXPECT_EQ(l.labels[i].top, 5 + i * (20 + 38));
    }
    expectRect(l.formulaGroup, 419, 69, 174, 192);
    expectRect(l.resetButton, 597, 208, 143, 53);
    expectRect(l.detailsBox, 597, 174, 143, 30);
    // the ten buttons of the column: 48 high, to stand clear of the bottom row at 572
    expectRect(l.rightColumn[0], 744, 61, 256, 48);
    EXPECT_EQ(l.results.width, 742);
    EXPECT_EQ(l.results.height, 268);
    EXPECT_GE(l.results.top, l.fields[3].bottom() + 38);
    EXPECT_GT(l.results.top, l.formulaGroup.bottom());
    EXPECT_EQ(l.indicatorTitle.left, 412);
    EXPECT_EQ(l.indicatorText.top, 5 + 30 + 2);
    for (const Rect& button : l.rightColumn) {
        EXPECT_EQ(button.height, 48);
    }
    EXPECT_EQ(l.rightColumn[1].top, 61 + 48 + 3);
    EXPECT_EQ(l.bottomRow[0].top, 572);
    EXPECT_EQ(l.rightColumn[9].bottom(), 61 + 10 * 48 + 9 * 3);
    EXPECT_EQ(l.bottomRow[1].left, 5 + 204 + 5);
}

TEST(MainWindowLayout, NothingFallsOutsideOrOverlapsOnWideScreens) {
    for (auto [w, h] :
         {std::pair{1024, 768}, {1920, 1080}, {1280, 1024}, {1366, 768}, {640, 480}, {800, 600}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const MainWindowLayout l = mainWindowLayout(w, h, 20);
        EXPECT_LE(l.bottomRow.back().right(), w);
        EXPECT_LE(l.rightColumn[0].right(), w);
        EXPECT_GE(l.rightColumn[0].left, l.resetButton.right());
        EXPECT_LE(l.bottomRow[0].bottom(), h);
        for (int labelHeight : {16, 20, 24}) {
            const MainWindowLayout k = mainWindowLayout(w, h, labelHeight);
            EXPECT_GT(k.results.top, k.formulaGroup.bottom());
            EXPECT_GT(k.results.top, k.resetButton.bottom());
            // the details box stands between the formula group and the column, above the
            // reset button and below the section indicator
            EXPECT_GE(k.detailsBox.left, k.formulaGroup.right());
            EXPECT_LE(k.detailsBox.right(), k.rightColumn[0].left);
            EXPECT_LT(k.detailsBox.bottom(), k.resetButton.top);
            EXPECT_GT(k.detailsBox.top, k.indicatorText.top + 20);
            EXPECT_GE(k.results.top, k.fields[3].bottom() + k.verticalGap);
            // every button of the column keeps the size of the first and stands clear of the
            // one above it and of the bottom row
            for (std::size_t i = 1; i < k.rightColumn.size(); ++i) {
                EXPECT_EQ(k.rightColumn[i].left, k.rightColumn[0].left);
                EXPECT_EQ(k.rightColumn[i].width, k.rightColumn[0].width);
                EXPECT_GT(k.rightColumn[i].top, k.rightColumn[i - 1].bottom());
            }
            for (const Rect& button : k.rightColumn) {
                EXPECT_EQ(button.height, k.rightColumn[0].height);
            }
            EXPECT_LT(k.rightColumn.back().bottom(), k.bottomRow[0].top);
        }
    }
}

// The calculation sheets' commands stand under the bottom row, inside the window down to its
// smallest size.
TEST(MainWindowLayout, TheSheetCommandsFitUnderTheBottomRow) {
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const MainWindowLayout l = mainWindowLayout(w, h, 20);
        for (std::size_t i = 0; i < l.sheetRow.size(); ++i) {
            EXPECT_GT(l.sheetRow[i].top, l.bottomRow[i].bottom());
            EXPECT_LE(l.sheetRow[i].bottom(), h);
            EXPECT_EQ(l.sheetRow[i].left, l.bottomRow[i].left);
            EXPECT_GE(l.sheetRow[i].height, 30); // a line of text and the button's frame
        }
    }
}

} // namespace
