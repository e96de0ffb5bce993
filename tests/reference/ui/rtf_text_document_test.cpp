#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include "reference/rtf_reader.h"
#include "reference/ui/rtf_text_document.h"

using namespace varenzo;

namespace {

RtfDocument fixture(const char* name) {
    std::string error;
    auto doc = loadRtfFile(std::string(VARENZO_TEST_DIR "/reference/fixtures/") + name, &error);
    return doc.value_or(RtfDocument{});
}

// The fragments of a block as "text" with its format: b bold, i italic, u underline, then
// the point size.
QStringList fragments(const QTextBlock& block) {
    QStringList out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        out.append(it.fragment().text() + QLatin1Char('|') +
                   (f.fontWeight() == QFont::Bold ? QStringLiteral("b") : QString()) +
                   (f.fontItalic() ? QStringLiteral("i") : QString()) +
                   (f.fontUnderline() ? QStringLiteral("u") : QString()) +
                   QString::number(f.fontPointSize()));
    }
    return out;
}

QTextTable* onlyTable(QTextDocument& doc) {
    const auto frames = doc.rootFrame()->childFrames();
    return frames.size() == 1 ? qobject_cast<QTextTable*>(frames.first()) : nullptr;
}

// The paragraphs of a table cell, as plain text.
QStringList cellParagraphs(QTextTable* table, int row, int column) {
    QStringList out;
    const QTextTableCell cell = table->cellAt(row, column);
    for (QTextBlock b = cell.firstCursorPosition().block();
         b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
        out.append(b.text());
    }
    return out;
}

} // namespace

class RtfTextDocumentTest : public QObject {
    Q_OBJECT
  private slots:
    void paragraphsKeepTheirCharacterFormat() {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("what the box held before"));
        writeRtfDocument(fixture("formatted.rtf"), doc, 96);
        QCOMPARE(doc.blockCount(), 3);
        QCOMPARE(fragments(doc.firstBlock()), (QStringList{"Normale |10", "grassetto|b10", " e |10",
                                                           "corsivo grande|i14", ".|10"}));
        // a line break stays inside its paragraph; a tab is a tab
        QCOMPARE(doc.firstBlock().next().text(), QStringLiteral("Velocità € γ e 😀 fine") +
                                                     QChar(QChar::LineSeparator) +
                                                     QStringLiteral("a capo\tx"));
        QCOMPARE(fragments(doc.lastBlock()).first(), QStringLiteral("sottolineato|u10"));
        QVERIFY(!doc.isUndoAvailable());
    }

    void tablesTakeTheirCellsAndColumnWidths() {
        for (double dpi : {96.0, 144.0}) {
            QTextDocument doc;
            writeRtfDocument(fixture("table.rtf"), doc, dpi);
            QTextTable* table = onlyTable(doc);
            QVERIFY(table);
            QCOMPARE(doc.firstBlock().text(), QStringLiteral("Prima"));
            QCOMPARE(doc.lastBlock().text(), QStringLiteral("Dopo"));
            QCOMPARE(table->rows(), 2);
            QCOMPARE(table->columns(), 2);
            QCOMPARE(cellParagraphs(table, 0, 0), QStringList{"A1"});
            QVERIFY(table->cellAt(0, 0).firstCursorPosition().charFormat().font().bold());
            QCOMPARE(cellParagraphs(table, 0, 1), QStringList{"B1"});
            QCOMPARE(cellParagraphs(table, 1, 0), (QStringList{"A2", "seconda riga"}));
            QCOMPARE(cellParagraphs(table, 1, 1), QStringList{""});
            // both columns 2000 twips wide, from the first row
            const auto widths = table->format().columnWidthConstraints();
            QCOMPARE(widths.size(), 2);
            for (const QTextLength& w : widths) {
                QCOMPARE(w.type(), QTextLength::FixedLength);
                QCOMPARE(w.rawValue(), 2000 * dpi / 1440);
            }
        }
    }

    void aShortRowEndsInOneWideCell() {
        auto cell = [](const char* text) { return RtfTableCell{{RtfParagraph{{RtfRun{text}}}}}; };
        RtfTable source;
        source.rows.push_back({{cell("a"), cell("b"), cell("c")}, {1440, 2880, 4320}});
        source.rows.push_back({{cell("nota")}, {4320}});
        RtfDocument rtf;
        rtf.blocks.push_back(source);
        QTextDocument doc;
        writeRtfDocument(rtf, doc, 96);
        QTextTable* table = onlyTable(doc);
        QVERIFY(table);
        QCOMPARE(table->columns(), 3);
        QCOMPARE(table->cellAt(1, 0).columnSpan(), 3);
        QCOMPARE(cellParagraphs(table, 1, 0), QStringList{"nota"});
        QCOMPARE(table->format().columnWidthConstraints().size(), 3);
    }
};

QTEST_MAIN(RtfTextDocumentTest)
#include "rtf_text_document_test.moc"
