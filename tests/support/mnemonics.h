#pragma once
// Keyboard mnemonics (the letter after "&" in a caption) must each open one control per window.
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QWidget>

namespace varenzo {

// The captions of two controls of `window` that share a mnemonic ("a / b"), or an empty text:
// buttons, and labels that lead to a field.
inline QString sharedMnemonic(QWidget* window) {
    QMap<QString, QString> owner; // mnemonic -> caption
    QList<std::pair<QWidget*, QString>> captions;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        captions.append({b, b->text()});
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->buddy()) {
            captions.append({l, l->text()});
        }
    }
    for (const auto& [control, caption] : captions) {
        const QString key = QKeySequence::mnemonic(caption).toString();
        if (control->window() != window || key.isEmpty()) {
            continue;
        }
        if (owner.contains(key)) {
            return owner.value(key) + QStringLiteral(" / ") + caption;
        }
        owner.insert(key, caption);
    }
    return {};
}

} // namespace varenzo
