#include "base/ui/results_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <cups/cups.h>

#include "base/settings.h"
#include "base/texts.h"
#include "base/ui/qt_user_interface.h"
#include "base/user_interface.h"

namespace varenzo {

namespace {

std::unique_ptr<QPrinter> forJob(std::unique_ptr<QPrinter> printer, const QString& jobTitle) {
    printer->setDocName(jobTitle);
    printer->setCreator(QStringLiteral("Varenzo"));
    printer->setFullPage(false);
    return printer;
}

} // namespace

bool printJobAccepted(const QPrinter& printer) {
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        return false;
    }
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        return true;
    }
    // Qt hands the job to CUPS on this thread when the painter ends, without looking at the
    // answer; libcups keeps how its last request went.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return false;
    }
    return QPrinterInfo::printerInfo(printer.printerName()).state() != QPrinter::Error;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& file, const QString& jobTitle) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return forJob(std::move(printer), jobTitle);
}

std::unique_ptr<QPrinter> openPrinter(const QString& jobTitle, QString* error) {
    const QString pdf = toQt(printPdfFile());
    if (!pdf.isEmpty()) {
        return pdfPrinter(pdf, jobTitle);
    }
    // Without a default printer Qt would quietly print into a nameless PDF.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        *error = toQt(text(TextId::NoPrinter));
        return nullptr;
    }
    return forJob(std::make_unique<QPrinter>(info, QPrinter::HighResolution), jobTitle);
}

std::unique_ptr<QPrinter> choosePrinter(const QString& jobTitle, QWidget* parent) {
    const QString pdf = toQt(printPdfFile());
    if (!pdf.isEmpty()) {
        return pdfPrinter(pdf, jobTitle);
    }
    auto printer = forJob(std::make_unique<QPrinter>(QPrinter::HighResolution), jobTitle);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(jobTitle);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return printer;
}

void printResults(const QTextDocument& document, const QString& section, QWidget* parent,
                  MessageSink& messages) {
    const QString title = toQt(text(TextId::PrintJobTitle));
    auto printer = choosePrinter(title, parent);
    if (!printer) {
        return; // the user cancelled the dialog
    }
    // A copy laid out for the page, without margins of its own, below the heading.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(printer.get());
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
    QFont headingFont = document.defaultFont();
    headingFont.setBold(true);
    const QFontMetricsF heading(headingFont, printer.get());
    const double headingHeight = 3 * heading.lineSpacing();
    const QSizeF page(printable.width(), printable.height() - headingHeight);
    copy->setPageSize(page);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    copy->rootFrame()->setFrameFormat(frame);

    QPainter painter;
    if (!painter.begin(printer.get())) {
        messages.showMessage(text(TextId::PrintFailed));
        return;
    }
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            printer->newPage();
        }
        // The heading: the program and the job on the left, the date on the right, the section
        // below them, and a rule.
        painter.setFont(headingFont);
        const QRectF firstLine(0, 0, page.width(), heading.lineSpacing());
        painter.drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(ProgramName) + QStringLiteral(" - ") + title);
        painter.drawText(firstLine, Qt::AlignRight | Qt::AlignVCenter, date);
        painter.drawText(firstLine.translated(0, heading.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, section);
        const double rule = 2.5 * heading.lineSpacing();
        painter.drawLine(QPointF(0, rule), QPointF(page.width(), rule));

        painter.save();
        painter.translate(0, headingHeight - i * page.height());
        copy->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    painter.end();
    if (!printJobAccepted(*printer)) {
        messages.showMessage(text(TextId::PrintFailed));
    }
}

} // namespace varenzo
