#include "plot/ui/graph_window.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "base/number_format.h"
#include "base/texts.h"
#include "base/ui/results_printer.h"
#include "plot/ui/plot_picture.h"

namespace varenzo {

namespace {

constexpr int ButtonRowFromBottom = 53; // pixels from the window's bottom to the buttons' top
constexpr int ButtonHeight = 25;        // pixels

constexpr int ButtonFontSize = 16; // pixels
constexpr int MinimumWidth = 680;  // pixels: the button row and the slope
constexpr int SlopeLeft = 530;     // pixels: the slope's label, then its field
constexpr int SlopeFieldWidth = 60;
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

TForm8::TForm8(const CatalogueState& catalogue, CalculationState& calculation, PlotState& plot,
               QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), calculation_(calculation), plot_(plot),
      messages_(this), plotter_(plot, messages_) {
    install();
    setFont(graphWindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    resize(638, 464); // as designed, for when it is no longer maximised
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
    slopeLabel = new QLabel(tr("&J X 10000:"), this);
    slopeEdit = new QLineEdit(toQt(shortestDecimal(slope_ * 10000.0)), this);
    slopeLabel->setBuddy(slopeEdit);
    setTabOrder(Button1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    setTabOrder(BitBtn1, slopeEdit);
    for (QPushButton* b : {Button1, BitBtn2, BitBtn1}) {
        b->setAutoDefault(false); // Enter in the slope draws, and only draws
    }
    // Return or leaving the field draws the curve at the slope typed.
    connect(slopeEdit, &QLineEdit::editingFinished, this, &TForm8::cambiapendenza);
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
    // Over the whole screen, frame included, when it opens (the frame's share is known once it
    // is shown); after that the size is the user's, also when the window comes back from the
    // task bar.
    if (!placed_) {
        placed_ = true;
        const QRect screen = this->screen()->geometry();
        move(screen.topLeft());
        resize(screen.size() - (frameGeometry().size() - size()));
    }
    inizia();
}

void TForm8::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void TForm8::install() {
    installed_.reset();
    installed_.emplace(catalogue_, calculation_.RatingCurve, plotter_,
                       ratingCurveSubtitle(calculation_.roughness(), slope_));
}

void TForm8::inizia() {
    Button1->show();
    BitBtn2->show();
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
    slopeLabel->adjustSize();
    slopeLabel->move(SlopeLeft, top + (ButtonHeight - slopeLabel->height()) / 2);
    slopeEdit->setGeometry(slopeLabel->geometry().right() + 5, top, SlopeFieldWidth, ButtonHeight);
}

void TForm8::cambiapendenza() {
    const auto typed = parseDecimal(slopeEdit->text().toStdString(), true);
    const auto keep = [this] { slopeEdit->setText(toQt(shortestDecimal(slope_ * 10000.0))); };
    if (!typed) {
        keep();
        messages_.showMessage(text(TextId::SlopeNotANumber));
        return;
    }
    const double slope = *typed / 10000.0;
    if (slope == slope_) {
        return;
    }
    if (*typed < 0.0) {
        keep();
        messages_.showMessage(text(TextId::NegativeSlope));
        return;
    }
    RecordingMessageSink refusal;
    if (!computeGraphCurve(catalogue_, calculation_, refusal, slope)) {
        // the curve shown stays, and so does its slope
        computeGraphCurve(catalogue_, calculation_, refusal, slope_);
        keep();
        messages_.showMessage(refusal.messages.front());
        return;
    }
    slope_ = slope;
    install();
    screenError_.clear();
    update();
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
        visualizza(catalogue, calculation, plot, parent);
    }
}

void visualizza(const CatalogueState& catalogue, CalculationState& calculation, PlotState& plot,
                QWidget* parent) {
    TForm8 window(catalogue, calculation, plot, parent);
    window.exec();
}

} // namespace varenzo
