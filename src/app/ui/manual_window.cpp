#include "app/ui/manual_window.h"

#include <algorithm>

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace varenzo {

ManualWindow::ManualWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Manuale di Varenzo"));
    // Beside the main window, not over it: the user reads while working.
    setModal(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(true);
    contentsButton = new QPushButton(tr("&Indice"), this);
    backButton = new QPushButton(tr("I&ndietro"), this);
    closeButton = new QPushButton(tr("&Chiudi"), this);
    backButton->setEnabled(false);
    connect(contentsButton, &QPushButton::clicked, browser, &QTextBrowser::home);
    connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(browser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton);
    buttons->addWidget(backButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addLayout(buttons);

    // A page's width of text and most of the screen's height.
    const QRect screen =
        (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(screen.width(), 60 * fontMetrics().averageCharWidth() * 2),
           screen.height() * 85 / 100);
}

bool ManualWindow::showManual(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    if (browser->source() != url) {
        browser->setSource(url);
        browser->clearHistory();
    }
    browser->home();
    browser->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace varenzo
