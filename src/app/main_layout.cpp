#include "app/main_layout.h"

#include <algorithm>

namespace varenzo {

MainWindowLayout mainWindowLayout(int W, int H, int labelHeight) {
    MainWindowLayout l;
    const int gV = l.verticalGap = part(0.05, H);
    const int gH = l.horizontalGap = part(0.01, W);

    for (std::size_t i = 0; i < l.labels.size(); ++i) {
        const int top = i == 0 ? 5 : l.labels[i - 1].bottom() + gV;
        l.labels[i] = {5, top, 0, labelHeight};
        l.fields[i] = {part(0.275, W), top, part(0.125, W), part(0.05, H)};
    }
    const Rect& firstField = l.fields[0];
    l.formulaGroup = {firstField.right() + gH, part(0.09, H), part(0.17, W), part(0.25, H)};
    const int buttonHeight = part(0.07, H);
    l.resetButton = {l.formulaGroup.right() + 4, l.formulaGroup.bottom() - buttonHeight,
                     part(0.14, W), buttonHeight};
    const int boxHeight = part(0.04, H);
    l.detailsBox = {l.resetButton.left, l.resetButton.top - boxHeight - 4, l.resetButton.width,
                    boxHeight};
    l.indicatorTitle = {firstField.right() + 3, firstField.top, 0, 0};
    l.indicatorText = {l.indicatorTitle.left, l.indicatorTitle.top + part(0.04, H) + 2, 0, 0};
    // Below the coefficient field, and below the formula group and the reset button too:
    // with labels of ordinary height those reach further down than the field.
    l.results = {5, std::max(l.fields[3].bottom() + gV, l.formulaGroup.bottom() + 5),
                 part(0.725, W), part(0.35, H)};

    const int rowTop = l.results.bottom() + gV;
    l.bottomRow[0] = {5, rowTop, part(0.2, W), buttonHeight};
    for (std::size_t i = 1; i < l.bottomRow.size(); ++i) {
        const int width = i + 1 == l.bottomRow.size() ? part(0.2, W) : part(0.15, W);
        l.bottomRow[i] = {l.bottomRow[i - 1].right() + 5, rowTop, width, buttonHeight};
    }
    // The row adds up to more than the screen's width: "&Uscita" gives up what would fall
    // outside the window.
    Rect& exit = l.bottomRow.back();
    exit.width = std::min(exit.width, W - 5 - exit.left);

    // The column is placed from the screen's height; on screens wider than 4:3 that would put
    // it over the formula group and the reset button, so it then stands right of them.
    int columnLeft = part(0.97, H);
    if (columnLeft < l.resetButton.right() + 4) {
        columnLeft = l.resetButton.right() + gH;
    }
    const int columnWidth = part(0.25, W);
    columnLeft = std::min(columnLeft, W - 5 - columnWidth);
    // It starts below the section indicator, which stands left of it; its buttons, all of one
    // height, are as high as the bottom row's where all ten then stand clear of that row,
    // lower where not.
    const int columnTop = part(0.08, H);
    constexpr int Buttons = static_cast<int>(l.rightColumn.size());
    const int room = rowTop - 4 - columnTop - 3 * (Buttons - 1);
    const int columnButtonHeight = std::min(buttonHeight, room / Buttons);
    l.rightColumn[0] = {columnLeft, columnTop, columnWidth, columnButtonHeight};
    for (std::size_t i = 1; i < l.rightColumn.size(); ++i) {
        l.rightColumn[i] = {columnLeft, l.rightColumn[i - 1].bottom() + 3, columnWidth,
                            columnButtonHeight};
    }
    // The calculation sheets' commands stand under the first buttons of the row.
    for (std::size_t i = 0; i < l.sheetRow.size(); ++i) {
        const Rect& above = l.bottomRow[i];
        l.sheetRow[i] = {above.left, above.bottom() + 5, above.width, buttonHeight};
    }
    return l;
}

} // namespace varenzo
