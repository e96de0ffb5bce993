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
                    GraphWindow::tr("Il file %1 esiste già. Sostituirlo?").arg(toQt(file)),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(GraphWindow::tr("&Sì"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(GraphWindow::tr("&No"), QMessageBox::NoRole));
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

GraphWindow::GraphWindow(const CatalogueState& catalogue, CalculationState& calculation,
                         PlotState& plot, QWidget* parent)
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

    continueButton = new QPushButton(tr("continua"), this);
    continueButton->setFont(buttonFont(false));
    setTextColour(continueButton, Qt::blue);
    printButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("STAMPA"), this);
    printButton->setFont(buttonFont(true));
    setTextColour(printButton, Qt::black);
    dxfButton = new QPushButton(tr("dxf"), this);
    slopeLabel = new QLabel(tr("&J X 10000:"), this);
    slopeEdit = new QLineEdit(toQt(shortestDecimal(slope_ * 10000.0)), this);
    slopeLabel->setBuddy(slopeEdit);
    setTabOrder(continueButton, printButton);
    setTabOrder(printButton, dxfButton);
    setTabOrder(dxfButton, slopeEdit);
    for (QPushButton* b : {continueButton, printButton, dxfButton}) {
        b->setAutoDefault(false); // Enter in the slope draws, and only draws
    }
    // Return or leaving the field draws the curve at the slope typed.
    connect(slopeEdit, &QLineEdit::editingFinished, this, &GraphWindow::onSlopeChanged);
    connect(continueButton, &QPushButton::clicked, this, &GraphWindow::onContinue);
    connect(printButton, &QPushButton::clicked, this, &GraphWindow::onPrint);
    connect(dxfButton, &QPushButton::clicked, this, &GraphWindow::onSaveDxf);

    // Qt's own dialog, the same on every desktop.
    saveDialog = new QFileDialog(this);
    saveDialog->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
}

bool GraphWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        prepare();
    }
    return QDialog::event(event);
}

void GraphWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Over the screen's available area when it opens; after that the size is the user's, also
    // when the window comes back from the task bar.
    if (!placed_) {
        placed_ = true;
        coverScreen(this);
    }
    prepare();
}

void GraphWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void GraphWindow::install() {
    installed_.reset();
    installed_.emplace(catalogue_, calculation_.RatingCurve, plotter_,
                       ratingCurveSubtitle(calculation_.roughness(), slope_));
}

void GraphWindow::prepare() {
    continueButton->show();
    printButton->show();
    setWindowTitle(toQt(ratingCurveTitle(catalogue_)));
    layOut();
    dxfButton->show();
    update();
}

void GraphWindow::layOut() {
    plot_.ScreenWidth = static_cast<std::uint16_t>(width());
    plot_.ScreenHeight = static_cast<std::uint16_t>(height());
    const int top = height() - ButtonRowFromBottom;
    continueButton->setGeometry(208, top, 145, ButtonHeight);
    printButton->setGeometry(392, top, 129, ButtonHeight);
    dxfButton->setGeometry(96, top, 81, ButtonHeight);
    slopeLabel->adjustSize();
    slopeLabel->move(SlopeLeft, top + (ButtonHeight - slopeLabel->height()) / 2);
    slopeEdit->setGeometry(slopeLabel->geometry().right() + 5, top, SlopeFieldWidth, ButtonHeight);
}

void GraphWindow::onSlopeChanged() {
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

void GraphWindow::paintEvent(QPaintEvent* event) {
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

void GraphWindow::onContinue() {
    close();
}

void GraphWindow::onPrint() {
    // the system's print dialog, as for the results: a printer, or a PDF file without one
    const auto printer = choosePrinter(windowTitle(), this);
    if (!printer) {
        return; // the user cancelled the dialog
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

void GraphWindow::onSaveDxf() {
    saveDialog->setNameFilter(toQt(texts::GraphDxfFilter));
    saveDialog->setWindowTitle(tr("salva come dxf"));
    if (saveDialog->exec() != QDialog::Accepted || saveDialog->selectedFiles().isEmpty()) {
        return;
    }
    const std::string chosen = saveDialog->selectedFiles().constFirst().toStdString();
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
    GraphWindow window(catalogue, calculation, plot, parent);
    window.exec();
}

} // namespace varenzo
