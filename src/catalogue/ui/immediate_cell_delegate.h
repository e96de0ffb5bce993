#pragma once
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace varenzo {

// Cells take each keystroke at once, so a keyboard shortcut that saves while a cell is being
// edited saves what the cell shows, and whatever follows the grid sees it as it is typed.
class ImmediateCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            auto* self = const_cast<ImmediateCellDelegate*>(this);
            connect(line, &QLineEdit::textEdited, self,
                    [self, line] { emit self->commitData(line); });
        }
        return editor;
    }
};

} // namespace varenzo
