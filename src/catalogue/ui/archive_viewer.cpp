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

TForm5::TForm5(CatalogueState& state, QWidget* parent) : QDialog(parent), state_(state) {
    RichEdit2 = new QTextEdit(this);
    RichEdit2->setAcceptRichText(false);
    RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The columns line up only on unbroken lines.
    RichEdit2->setLineWrapMode(QTextEdit::NoWrap);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              toQt(texts::ButtonExit), this);
    BitBtn1->setAutoDefault(false); // Enter in the listing is a new line, not a close
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        inizia();
    }
}

void TForm5::inizia() {
    const ArchiveViewerMode mode = state_.ViewerMode;
    const QRect screen = this->screen()->geometry();
    const int W = screen.width();
    const int H = screen.height();
    setWindowTitle(toQt(mode == ArchiveViewerMode::Ovoids ? texts::ViewerCaptionOvoids
                                                          : texts::ViewerCaptionPipes));
    setGeometry(screen.left() + 2, screen.top() + 2, W, H);
    const Rect listing{2, 2, part(0.85, W),
                       part(mode == ArchiveViewerMode::Ovoids ? 0.35 : 0.8, H)};
    // The button would end a few pixels past the screen's edge: it keeps within it.
    const int exitLeft = listing.right() + 2;
    const Rect exit{exitLeft, part(0.4, H), std::min(part(0.15, W), W - 2 - exitLeft),
                    part(0.075, H)};
    RichEdit2->setGeometry(listing.left, listing.top, listing.width, listing.height);
    BitBtn1->setGeometry(exit.left, exit.top, exit.width, exit.height);
    RichEdit2->setFont(QFont(QStringLiteral("Courier New"), ListingFontSize));

    QStringList lines;
    for (const std::string& line : archiveListing(state_.SectionTables, mode)) {
        lines.append(toQt(line));
    }
    RichEdit2->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace varenzo
