#pragma once
#include <QDialog>
#include <optional>
#include <string>

#include "base/ui/qt_user_interface.h"
#include "plot/device_layer.h"
#include "plot/rating_curve_plot.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varenzo {

// The graph window: the rating curve, over the whole screen when it opens, with the commands that
// print it and save it as DXF, and the slope it is drawn at. It draws the installed PlotProcedure
// whenever it paints, so the chart also survives being covered.
class GraphWindow : public QDialog {
    Q_OBJECT
  public:
    // Installs `calculation`'s RatingCurve, the curve of the selected section at GraphSlope,
    // with the formula, the coefficient and the slope under its title, as the PlotProcedure,
    // drawn through this window.
    GraphWindow(const CatalogueState& catalogue, CalculationState& calculation, PlotState& plot,
                QWidget* parent = nullptr);

    QPushButton* continueButton; // "continua"
    QPushButton* printButton;    // "STAMPA"
    QPushButton* dxfButton;      // "dxf"
    QLabel* slopeLabel;
    QLineEdit* slopeEdit; // J × 10000 of the curve
    QFileDialog* saveDialog;

  public slots:
    void onContinue();
    void onPrint();
    void onSaveDxf();
    // Draws the curve at the slope typed, or says why it cannot and keeps the one shown.
    void onSlopeChanged();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void prepare();
    // The screen size the chart is drawn for and the buttons' row follow the window's size.
    void layOut();
    // Installs the curve with the line that names its formula, coefficient and slope.
    void install();

    const CatalogueState& catalogue_;
    CalculationState& calculation_;
    PlotState& plot_;
    MessageBoxSink messages_;
    Plotter plotter_;
    double slope_ = GraphSlope; // of the curve shown
    std::optional<ScopedRatingCurvePlot> installed_;
    bool placed_ = false;     // spread over the screen at its first showing
    std::string screenError_; // the last failure of a screen drawing, told once
};

// The graph command: the rating curve of the selected section at J = 0.0001 in a new graph
// window over `parent`, the formula, coefficient and slope under its title. No section selected or
// a curve that cannot be drawn: a message and no window.
void showRatingCurve(const CatalogueState& catalogue, CalculationState& calculation,
                     PlotState& plot, QWidget* parent);

// Makes a new graph window for `calculation`'s RatingCurve and shows it modally; returns when
// it is closed.
void visualizza(const CatalogueState& catalogue, CalculationState& calculation, PlotState& plot,
                QWidget* parent);

} // namespace varenzo
