#pragma once
// Opens the manual as a user does (F1, or the "Help" button of the main window) and says what
// is wrong with what the manual window then shows.
#include <QFileInfo>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/ui/main_window.h"
#include "app/ui/manual_window.h"

namespace varenzo {

// The fragment links (#name) of `document` that name no anchor of it.
inline QStringList brokenLinks(const QTextDocument& document) {
    QSet<QString> anchors;
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames()) {
                anchors.insert(name);
            }
            if (format.isAnchor() && format.anchorHref().startsWith(QLatin1Char('#'))) {
                links.append(format.anchorHref().mid(1));
            }
        }
    }
    QStringList broken;
    for (const QString& link : links) {
        if (!anchors.contains(link)) {
            broken.append(link);
        }
    }
    return broken;
}

// Empty when the manual window is on screen with the file `fileName` from its start, its title
// `title`, and every link inside it leading somewhere; else what is wrong.
inline QString manualProblem(ManualWindow* manual, const QString& fileName, const QString& title) {
    if (!manual->isVisible()) {
        return QStringLiteral("the manual window is not shown");
    }
    const QString shown = QFileInfo(manual->browser->source().toLocalFile()).fileName();
    if (shown != fileName) {
        return QStringLiteral("shows ") + shown;
    }
    const QTextDocument& document = *manual->browser->document();
    if (document.metaInformation(QTextDocument::DocumentTitle) != title) {
        return QStringLiteral("titled ") + document.metaInformation(QTextDocument::DocumentTitle);
    }
    if (document.characterCount() < 10000) {
        return QStringLiteral("too short to be the manual");
    }
    if (const QStringList broken = brokenLinks(document); !broken.isEmpty()) {
        return QStringLiteral("links to nothing: ") + broken.join(QLatin1Char(' '));
    }
    if (manual->browser->verticalScrollBar()->value() != 0) {
        return QStringLiteral("not at its start");
    }
    return {};
}

// Opens the manual with F1, closes it, opens it with "Help": what is wrong with either showing.
inline QString manualProblemByF1AndHelp(MainWindow& form, ManualWindow* manual,
                                        const QString& fileName, const QString& title) {
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        return QStringLiteral("the main window never became active");
    }
    // through the window system, as a key pressed on the keyboard comes
    QTest::keyClick(form.windowHandle(), Qt::Key_F1);
    if (QString problem = manualProblem(manual, fileName, title); !problem.isEmpty()) {
        return QStringLiteral("F1: ") + problem;
    }
    // a reader who went down the text and closed it finds it from its start again
    manual->browser->verticalScrollBar()->setValue(manual->browser->verticalScrollBar()->maximum());
    manual->close();
    QTest::mouseClick(form.helpButton, Qt::LeftButton);
    if (QString problem = manualProblem(manual, fileName, title); !problem.isEmpty()) {
        return QStringLiteral("Help: ") + problem;
    }
    manual->close();
    return {};
}

} // namespace varenzo
