#pragma once
// Choosing a pipe of the archive for a flow and a slope, and calibrating the roughness
// coefficient of the selected section from a measured flow.
#include <QDialog>

#include "app/app_state.h"
#include "base/ui/qt_user_interface.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace varenzo {

class SizingWindow : public QDialog {
    Q_OBJECT
  public:
    SizingWindow(AppState& state, QWidget* parent = nullptr);
    // The main window's coefficient field: read with the main window's rules, and given the
    // coefficient that the calibration finds.
    void setCoefficientField(QLineEdit* field) { coefficientField_ = field; }
    // The main window's flow and slope fields: the window starts from what they hold.
    void setFlowAndSlopeFields(const QLineEdit* flow, const QLineEdit* slope) {
        mainFlowField_ = flow;
        mainSlopeField_ = slope;
    }

    QLineEdit *flowEdit, *slopeEdit, *maxFillEdit, *minVelocityEdit, *maxVelocityEdit;
    QComboBox* seriesBox;
    QLabel* formulaLabel;
    QPushButton *calculateButton, *chooseButton;
    QTableWidget* candidates;
    QLabel* sectionLabel;
    QLineEdit *calibrationFlowEdit, *calibrationSlopeEdit, *calibrationDepthEdit;
    QPushButton* calibrateButton;
    QLabel* calibrationResult;
    QPushButton* closeButton;

  public slots:
    void onCalculate();
    void onChoose();
    void onCalibrate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The table's width with every column as wide as its widest cell of any list the archive
    // can give.
    int widthOfEveryColumn() const;

    AppState& state_;
    QLineEdit* coefficientField_ = nullptr;
    const QLineEdit* mainFlowField_ = nullptr;
    const QLineEdit* mainSlopeField_ = nullptr;
    MessageBoxSink messages_;
};

} // namespace varenzo
