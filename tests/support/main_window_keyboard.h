#pragma once
// The main window walked with the keyboard alone, as a user who does not reach for the mouse:
// Tab through every control in the order of the screen, and an Alt letter for every field,
// every formula and the section chooser. The same walk serves both languages.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/ui/main_window.h"
#include "catalogue/ui/section_chooser.h"
#include "support/mnemonics.h"
#include "support/modal.h"

namespace varenzo {

// The controls that Tab visits from `first`, in order, until it comes back to `first`.
inline QList<QWidget*> tabWalk(QWidget* first) {
    QList<QWidget*> visited;
    first->setFocus(Qt::TabFocusReason);
    for (QWidget* w = first->window()->focusWidget(); w && visited.size() < 100;) {
        visited.append(w);
        QTest::keyClick(w, Qt::Key_Tab);
        w = first->window()->focusWidget();
        if (w == first) {
            break;
        }
    }
    return visited;
}

inline QString describe(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text();
    }
    return QString::fromLatin1(w->metaObject()->className());
}

// Presses Alt and the mnemonic of `caption` on the focused control.
inline void pressLetterOf(const QString& caption) {
    const QKeyCombination key = QKeySequence::mnemonic(caption)[0];
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

// What goes wrong when `form` is walked with the keyboard; an empty text when nothing does.
inline QString keyboardWalkProblem(MainWindow* form) {
    // A window closed before can take the activation back late: the main window takes it here.
    QApplication::setActiveWindow(form);
    if (!QTest::qWaitForWindowActive(form)) {
        return QStringLiteral("the main window never became active");
    }
    if (const QString shared = sharedMnemonic(form); !shared.isEmpty()) {
        return QStringLiteral("one letter for two controls: ") + shared;
    }
    // Tab: the fields, the chosen formula, the units and the water's temperature, the details,
    // the reset and the report down the left, then the right column, then the bottom row and
    // the calculation sheets' commands under it.
    QList<QWidget*> expected = {form->flowField,
                                form->slopeField,
                                form->depthField,
                                form->coefficientField,
                                form->formulaButtons->checkedButton(),
                                form->flowUnitBox,
                                form->slopeUnitBox,
                                form->temperatureBox,
                                form->detailsBox,
                                form->resetButton,
                                form->resultsView};
    expected.append({form->chooserButton, form->rectangularButton, form->trapezoidalButton,
                     form->pipeArchiveButton, form->ovoidArchiveButton, form->specialButton,
                     form->surveyedButton, form->helpButton, form->sizingButton,
                     form->profileButton, form->calculateButton, form->printButton,
                     form->mailButton, form->graphButton, form->demoButton, form->exitButton});
    expected << form->openSheetButton << form->saveSheetButton << form->reportButton;
    const QList<QWidget*> walk = tabWalk(form->flowField);
    if (walk != expected) {
        QStringList seen;
        for (const QWidget* w : walk) {
            seen.append(describe(w));
        }
        return QStringLiteral("Tab visits ") + seen.join(QStringLiteral(", "));
    }
    // Nothing that takes the keyboard is left out (the other formulas are one arrow away; a
    // spin box's own line edit is the spin box's).
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const bool formula = form->formulaButtons->buttons().contains(w);
        const bool part = walk.contains(w->parentWidget());
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !walk.contains(w) && !formula && !part) {
            return describe(w) + QStringLiteral(" is out of Tab's reach");
        }
    }
    // An Alt letter for each field, leading to it...
    for (QLabel* label :
         {form->flowLabel, form->slopeLabel, form->depthLabel, form->coefficientLabel}) {
        if (QKeySequence::mnemonic(label->text()).isEmpty()) {
            return label->text() + QStringLiteral(" has no letter");
        }
        form->exitButton->setFocus();
        pressLetterOf(label->text());
        if (QApplication::focusWidget() != label->buddy()) {
            return label->text() + QStringLiteral(" does not lead to its field");
        }
    }
    // ...for each formula, choosing it...
    for (QAbstractButton* radio : form->formulaButtons->buttons()) {
        if (QKeySequence::mnemonic(radio->text()).isEmpty()) {
            return radio->text() + QStringLiteral(" has no letter");
        }
        pressLetterOf(radio->text());
        if (!QTest::qWaitFor([radio] { return radio->isChecked(); }, 2000)) {
            return radio->text() + QStringLiteral(" is not chosen by its letter");
        }
    }
    // ...Tab into the group lands on the chosen one...
    form->formulaButtons->button(1)->click();
    form->coefficientField->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->coefficientField, Qt::Key_Tab);
    if (QApplication::focusWidget() != form->formulaButtons->button(1)) {
        return QStringLiteral("Tab into the formulas lands on ") +
               describe(QApplication::focusWidget());
    }
    // ...and for the section chooser.
    const QString chooser = form->chooserButton->text();
    if (QKeySequence::mnemonic(chooser).isEmpty()) {
        return chooser + QStringLiteral(" has no letter");
    }
    bool opened = false;
    whenModal<SectionChooser>([&](SectionChooser* c) {
        opened = true;
        c->reject();
    });
    pressLetterOf(chooser);
    if (!QTest::qWaitFor([&] { return opened; }, 5000)) {
        return chooser + QStringLiteral(" is not opened by its letter");
    }
    return {};
}

} // namespace varenzo
