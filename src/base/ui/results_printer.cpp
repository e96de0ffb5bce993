#include "base/ui/results_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <cerrno>
#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/settings.h"
#include "base/system_error.h"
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

// A PDF printer whose job goes into memory first: Qt writes the document straight into the
// file it is given, and says nothing when a write fails.
class PdfFilePrinter : public QPrinter {
  public:
    PdfFilePrinter(const QString& file, int memory)
        : QPrinter(QPrinter::HighResolution), file_(file.toStdString()), memory_(memory) {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
    }
    ~PdfFilePrinter() override { ::close(memory_); }
    PdfFilePrinter(const PdfFilePrinter&) = delete;
    PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

    // Writes the finished document into the file.
    std::optional<std::string> save() const {
        struct stat st {};
        if (::fstat(memory_, &st) != 0) {
            return file_ + ": " + systemErrorText(errno);
        }
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        if (bytes.empty() ||
            ::pread(memory_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            return file_ + ": " + systemErrorText(bytes.empty() ? EIO : errno);
        }
        return writeFileAtomically(file_, bytes);
    }

    const std::string& file() const { return file_; }

  private:
    std::string file_;
    int memory_;
};

// How the last request of libcups on this thread went. The library is not linked in: with
// the two dozen libraries it needs it would be loaded, for every start of the program, before
// the main window shows. Qt's CUPS plugin has loaded it by the time a job has gone to a
// printer; without it no job went through CUPS.
ipp_status_t lastCupsStatus() {
    void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups) {
        return IPP_STATUS_OK;
    }
    const auto lastError =
        reinterpret_cast<decltype(&cupsLastError)>(::dlsym(cups, "cupsLastError"));
    const ipp_status_t status = lastError ? lastError() : IPP_STATUS_OK;
    ::dlclose(cups);
    return status;
}

// The printer's name, or the file a PDF printer writes.
std::string targetName(const QPrinter& printer) {
    if (const auto* pdf = dynamic_cast<const PdfFilePrinter*>(&printer)) {
        return pdf->file();
    }
    return printer.printerName().toStdString();
}

} // namespace

std::string printStartFailure(const QPrinter& printer) {
    return std::string(text(TextId::PrintFailed)) + "\n" + targetName(printer) + ": " +
           std::string(text(TextId::PrintNotStarted));
}

std::optional<std::string> printJobFailure(QPrinter& printer) {
    const auto refused = [&] {
        return targetName(printer) + ": " + std::string(text(TextId::PrintJobRefused));
    };
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        return refused();
    }
    if (const auto* pdf = dynamic_cast<const PdfFilePrinter*>(&printer)) {
        return pdf->save();
    }
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        return std::nullopt;
    }
    // Qt hands the job to CUPS on this thread when the painter ends, without looking at the
    // answer; libcups keeps how its last request went.
    if (lastCupsStatus() > IPP_STATUS_OK_EVENTS_COMPLETE ||
        QPrinterInfo::printerInfo(printer.printerName()).state() == QPrinter::Error) {
        return refused();
    }
    return std::nullopt;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& file, const QString& jobTitle) {
    const int memory = ::memfd_create("varenzo-print", MFD_CLOEXEC);
    return forJob(std::make_unique<PdfFilePrinter>(file, memory), jobTitle);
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
        messages.showMessage(printStartFailure(*printer));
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
    if (const auto failure = printJobFailure(*printer)) {
        messages.showMessage(std::string(text(TextId::PrintFailed)) + "\n" + *failure);
    }
}

} // namespace varenzo
