#include "plot/ui/graph_window.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "base/texts.h"
#include "base/ui/results_printer.h"
#include "plot/ui/plot_picture.h"

namespace varenzo {

namespace {

constexpr int ButtonRowFromBottom = 53; // pixels from the window's bottom to the buttons' top
constexpr int ButtonHeight = 25;        // pixels

constexpr int ButtonFontSize = 16; // pixels
constexpr int MinimumWidth = 540;  // pixels: the button row
constexpr int MinimumHeight = 240; // pixels

// Whether `file` may be written: a file that is there already is replaced only when the user
// says so. The file dialog asked about the name it gave; this asks about the name the file is
// saved under, when that differs.
bool mayReplace(QWidget* parent, const std::string& file) {
    if (!QFileInfo::exists(toQt(file))) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ProgramName),
                    TForm8::tr("Il file %1 esiste già. Sostituirlo?").arg(toQt(file)),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(TForm8::tr("&Sì"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(TForm8::tr("&No"), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
}

// The buttons' font: the window's, at their size, plain or bold italic.
QFont buttonFont(bool boldItalic) {
    QFont font = graphWindowFont();
    font.setPixelSize(ButtonFontSize);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

void setTextColour(QWidget* widget, Qt::GlobalColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace

TForm8::TForm8(const CatalogueState& catalogue, const RatingCurveTable& curve, std::string subtitle,
               PlotState& plot, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), plot_(plot), messages_(this),
      plotter_(plot, messages_), installed_(catalogue, curve, plotter_, std::move(subtitle)) {
    setFont(graphWindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    resize(638, 464); // as designed; the first activation spreads it over the screen
    // Smaller, the chart has no room between the buttons and the edges and cannot be drawn.
    setMinimumSize(MinimumWidth, MinimumHeight);

    Button1 = new QPushButton(tr("continua"), this);
    Button1->setFont(buttonFont(false));
    setTextColour(Button1, Qt::blue);
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("STAMPA"), this);
    BitBtn2->setFont(buttonFont(true));
    setTextColour(BitBtn2, Qt::black);
    BitBtn1 = new QPushButton(tr("dxf"), this);
    setTabOrder(Button1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    connect(Button1, &QPushButton::clicked, this, &TForm8::termina);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm8::stampagrafico);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::faidxf);

    // Qt's own dialog, the same on every desktop.
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
}

bool TForm8::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        inizia();
    }
    return QDialog::event(event);
}

void TForm8::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    inizia();
}

void TForm8::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void TForm8::inizia() {
    Button1->show();
    BitBtn2->show();
    // The whole window, frame included, over the whole screen; the frame's share is known
    // once the window has been shown.
    const QRect screen = this->screen()->geometry();
    move(screen.topLeft());
    resize(screen.size() - (frameGeometry().size() - size()));
    setWindowTitle(toQt(ratingCurveTitle(catalogue_)));
    layOut();
    BitBtn1->show();
    update();
}

void TForm8::layOut() {
    plot_.ScreenWidth = static_cast<std::uint16_t>(width());
    plot_.ScreenHeight = static_cast<std::uint16_t>(height());
    const int top = height() - ButtonRowFromBottom;
    Button1->setGeometry(208, top, 145, ButtonHeight);
    BitBtn2->setGeometry(392, top, 129, ButtonHeight);
    BitBtn1->setGeometry(96, top, 81, ButtonHeight);
}

void TForm8::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // A message shown in the middle of a printout or an export lets the window paint while
    // that device is current; the activation that follows the message paints the chart.
    if (plot_.PlotDevice != PlotDevice::Screen) {
        return;
    }
    QPainter painter(this);
    try {
        paintScreenPlot(plotter_, painter);
    } catch (const PlotRangeError& e) {
        // Every repaint would fail the same way: say it once, after the paint.
        if (screenError_ != e.what()) {
            screenError_ = e.what();
            QMetaObject::invokeMethod(
                this, [this, text = screenError_] { messages_.showMessage(text); },
                Qt::QueuedConnection);
        }
    }
}

void TForm8::termina() {
    close();
}

void TForm8::stampagrafico() {
    QString error;
    const auto printer = openPrinter(windowTitle(), &error);
    if (!printer) {
        messages_.showMessage(error.toStdString());
        return;
    }
    try {
        if (!printPlot(plotter_, *printer)) {
            messages_.showMessage(printStartFailure(*printer));
        } else if (const auto failure = printJobFailure(*printer)) {
            messages_.showMessage(std::string(text(TextId::PrintFailed)) + "\n" + *failure);
        }
    } catch (const PlotRangeError& e) {
        messages_.showMessage(e.what());
    }
}

void TForm8::faidxf() {
    SaveDialog1->setNameFilter(toQt(texts::GraphDxfFilter));
    SaveDialog1->setWindowTitle(tr("salva come dxf"));
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) {
        return;
    }
    const std::string chosen = SaveDialog1->selectedFiles().constFirst().toStdString();
    if (dxfFileName(chosen) != chosen && !mayReplace(this, dxfFileName(chosen))) {
        return;
    }
    try {
        exportDxf(plotter_, chosen);
    } catch (const PlotRangeError& e) {
        messages_.showMessage(e.what());
    }
}

void showRatingCurve(const CatalogueState& catalogue, CalculationState& calculation,
                     PlotState& plot, QWidget* parent) {
    MessageBoxSink messages(parent);
    if (computeGraphCurve(catalogue, calculation, messages)) {
        visualizza(catalogue, calculation.RatingCurve,
                   ratingCurveSubtitle(calculation.roughness(), GraphSlope), plot, parent);
    }
}

void visualizza(const CatalogueState& catalogue, const RatingCurveTable& curve,
                std::string subtitle, PlotState& plot, QWidget* parent) {
    TForm8 window(catalogue, curve, std::move(subtitle), plot, parent);
    window.exec();
}

} // namespace varenzo
