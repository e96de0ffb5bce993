#include "catalogue/section_editor_layout.h"

#include "catalogue/section_editor_grid.h"

namespace varenzo {

SectionEditorLayout sectionEditorLayout(int width, int height, SectionEditorMode mode) {
    const int W = width;
    const int H = height;
    SectionEditorLayout l;
    l.window = {1, 1, W, H};
    if (mode == SectionEditorMode::Special) {
        l.columns = {part(0.11, W), part(0.11, W), part(0.19, W)};
        l.grid = {2, 1, part(3.25 * 0.18, W), part(0.88, H)};
    } else {
        l.columns = {part(0.11, W), part(0.14, W), part(0.14, W)};
        l.grid = {2, 1, part(4 * 0.14, W), part(0.88, H)};
    }
    const int right = l.grid.right() + 2;
    l.picture = {right, l.grid.top, part(0.4, W), part(0.6, H)};
    l.exitButton = {right, part(0.8, H), part(0.12, W), part(0.075, H)};
    l.nextButton = {right, part(0.4, H), part(0.1, W), part(0.075, H)};
    l.previousButton = {right, part(0.55, H), part(0.1, W), part(0.075, H)};
    l.descriptionLabel = {l.previousButton.left, 34, part(0.15, W), part(0.075, H)};
    l.descriptionField = {l.descriptionLabel.left, l.descriptionLabel.bottom() + 3, part(0.4, W),
                          part(0.06, H)};
    return l;
}

} // namespace varenzo
