#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <string>

class QPrinter;
class QTextDocument;
class QWidget;

namespace varenzo {
class MessageSink;

// Why the job that `printer` has just ended did not reach its destination, naming the printer
// or the file; nothing when it did. A PDF printer's job is written into its file now, as the
// archives are saved, so that a full disk leaves the old file whole rather than a cut one. A
// printer's job is checked at its end, since CUPS can still refuse it then (a queue that
// rejects jobs) or keep it on a stopped printer.
std::optional<std::string> printJobFailure(QPrinter& printer);

// The message for a job that `printer` could not start, naming the printer or the file.
std::string printStartFailure(const QPrinter& printer);

// A printer that writes its job titled `jobTitle` into the PDF file `file`, when
// printJobFailure is asked after the job.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file, const QString& jobTitle);

// The printer the user chooses in the system's print dialog over `parent` (printer, copies,
// or a PDF file), for a job titled `jobTitle`; the PDF file of VARENZO_PRINT_PDF, without a
// dialog, when that is set. Nothing when the user cancels.
std::unique_ptr<QPrinter> choosePrinter(const QString& jobTitle, QWidget* parent);

// Prints the document as one job titled "Risultati" on the printer the user chooses, laid
// out over the printable area of as many pages as it needs, each page headed by the
// program's name, the job's title, the date and `section`, the section the results are of.
// Problems, at the start or the end of the job, are told through `messages`.
void printResults(const QTextDocument& document, const QString& section, QWidget* parent,
                  MessageSink& messages);

} // namespace varenzo
