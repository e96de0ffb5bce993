#include "base/ui/column_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>
#include <optional>

namespace varenzo {

QString columnSample() {
    QString sample;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        sample += QChar(c);
    }
    return sample + QStringLiteral("àèéìòù°‰²³");
}

bool advancesAlike(const QFont& font, const QString& sample) {
    const QFontMetricsF metrics(font);
    const double first = metrics.horizontalAdvance(sample.left(1));
    if (first <= 0.0) {
        return false;
    }
    for (const QChar c : sample) {
        // a hundredth of a pixel: the same advance, rounded apart
        if (std::abs(metrics.horizontalAdvance(QString(c)) - first) > 0.01) {
            return false;
        }
    }
    return true;
}

QFont columnFont(int points) {
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setStyleHint(QFont::Monospace);
    system.setPointSize(points);
    // The desktop's choice first, then the usual monospaced families, then any the database
    // flags as fixed pitch.
    QStringList families = {system.family(),
                            QStringLiteral("monospace"),
                            QStringLiteral("DejaVu Sans Mono"),
                            QStringLiteral("Liberation Mono"),
                            QStringLiteral("Noto Sans Mono"),
                            QStringLiteral("Courier New")};
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) {
            families.append(family);
        }
    }
    const QString sample = columnSample();
    std::optional<QFont> unflagged;
    for (const QString& family : families) {
        QFont font = system;
        font.setFamily(family);
        if (!advancesAlike(font, sample)) {
            continue;
        }
        if (QFontInfo(font).fixedPitch()) {
            return font;
        }
        if (!unflagged) {
            unflagged = font;
        }
    }
    return unflagged.value_or(system);
}

} // namespace varenzo
