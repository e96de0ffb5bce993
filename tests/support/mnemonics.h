#pragma once
// Keyboard mnemonics (the letter after "&" in a caption) must each open one control per window.
#include <QAbstractButton>
#include <QKeySequence>
#include <QMap>
#include <QWidget>

namespace varenzo {

// The captions of two buttons of `window` that share a mnemonic ("a / b"), or an empty text.
inline QString sharedMnemonic(QWidget* window) {
    QMap<QString, QString> owner; // mnemonic -> caption
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString key = QKeySequence::mnemonic(b->text()).toString();
        if (b->window() != window || key.isEmpty()) {
            continue;
        }
        if (owner.contains(key)) {
            return owner.value(key) + QStringLiteral(" / ") + b->text();
        }
        owner.insert(key, b->text());
    }
    return {};
}

} // namespace varenzo
