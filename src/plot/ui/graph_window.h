#pragma once
#include <QDialog>
#include <string>

#include "base/ui/qt_user_interface.h"
#include "plot/device_layer.h"
#include "plot/rating_curve_plot.h"

class QFileDialog;
class QPushButton;

namespace varenzo {

// The graph window: the rating curve over the whole screen, with the commands that print it
// and save it as DXF. It draws the installed PlotProcedure whenever it paints, so the chart
// also survives being covered.
class TForm8 : public QDialog {
    Q_OBJECT
  public:
    // Installs `curve`, the rating curve of the selected section, with `subtitle` under its
    // title, as the PlotProcedure, drawn through this window.
    TForm8(const CatalogueState& catalogue, const RatingCurveTable& curve, std::string subtitle,
           PlotState& plot, QWidget* parent = nullptr);

    QPushButton* Button1; // "continua"
    QPushButton* BitBtn2; // "STAMPA"
    QPushButton* BitBtn1; // "dxf"
    QFileDialog* SaveDialog1;

  public slots:
    void termina();
    void stampagrafico();
    void faidxf();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void inizia();
    // The screen size the chart is drawn for and the buttons' row follow the window's size.
    void layOut();

    const CatalogueState& catalogue_;
    PlotState& plot_;
    MessageBoxSink messages_;
    Plotter plotter_;
    ScopedRatingCurvePlot installed_;
    std::string screenError_; // the last failure of a screen drawing, told once
};

// The graph command: the rating curve of the selected section at J = 0.0001 in a new graph
// window over `parent`, the formula, coefficient and slope under its title. No section selected or
// a curve that cannot be drawn: a message and no window.
void showRatingCurve(const CatalogueState& catalogue, CalculationState& calculation,
                     PlotState& plot, QWidget* parent);

// Makes a new graph window and shows it modally; returns when it is closed.
void visualizza(const CatalogueState& catalogue, const RatingCurveTable& curve,
                std::string subtitle, PlotState& plot, QWidget* parent);

} // namespace varenzo
