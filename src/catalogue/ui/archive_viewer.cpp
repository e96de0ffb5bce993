#include "catalogue/ui/archive_viewer.h"

#include <algorithm>

#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextEdit>

#include "base/screen_layout.h"
#include "base/texts.h"
#include "base/ui/qt_user_interface.h"
#include "catalogue/section_listing.h"

namespace varenzo {

namespace {
constexpr int ListingFontSize = 10; // points
} // namespace

ArchiveViewer::ArchiveViewer(CatalogueState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    listingView = new QTextEdit(this);
    listingView->setAcceptRichText(false);
    listingView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The columns line up only on unbroken lines.
    listingView->setLineWrapMode(QTextEdit::NoWrap);
    exitButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("&Uscita"), this);
    exitButton->setAutoDefault(false); // Enter in the listing is a new line, not a close
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ArchiveViewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        prepare();
    }
}

void ArchiveViewer::prepare() {
    const ArchiveViewerMode mode = state_.ViewerMode;
    setWindowTitle(mode == ArchiveViewerMode::Ovoids ? tr("Archivio sezioni ovoidali")
                                                     : tr("Archivio sezioni circolari"));
    layOut(coverScreen(this));
    listingView->setFont(QFont(QStringLiteral("Courier New"), ListingFontSize));

    QStringList lines;
    for (const std::string& line : archiveListing(state_.SectionTables, mode)) {
        lines.append(toQt(line));
    }
    listingView->setPlainText(lines.join(QLatin1Char('\n')));
}

void ArchiveViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut(size());
}

void ArchiveViewer::layOut(QSize size) {
    const int W = size.width();
    const int H = size.height();
    const Rect listing{2, 2, part(0.85, W),
                       part(state_.ViewerMode == ArchiveViewerMode::Ovoids ? 0.35 : 0.8, H)};
    // The button would end a few pixels past the window's edge: it keeps within it.
    const int exitLeft = listing.right() + 2;
    const Rect exit{exitLeft, part(0.4, H), std::min(part(0.15, W), W - 2 - exitLeft),
                    part(0.075, H)};
    listingView->setGeometry(listing.left, listing.top, listing.width, listing.height);
    exitButton->setGeometry(exit.left, exit.top, exit.width, exit.height);
}

} // namespace varenzo
