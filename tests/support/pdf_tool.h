#pragma once
// What a poppler tool (pdftotext, pdfinfo) prints about a PDF.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace varenzo {

inline QString pdfTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace varenzo
