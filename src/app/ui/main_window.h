#pragma once
#include <QWidget>
#include <array>
#include <functional>

#include "app/app_state.h"
#include "base/ui/qt_user_interface.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QDialog;

namespace varenzo {
class ManualWindow;
class TForm2;
class TFormDimensionamento;
class TFormRilevate;

// The windows the main window opens; each is made once by main() and reused. A window that
// is missing leaves its button without effect.
struct WindowSet {
    TForm2* chooser = nullptr;
    QDialog* editor = nullptr;
    TFormRilevate* surveyedEditor = nullptr;
    QDialog* viewer = nullptr;
    QDialog* mail = nullptr;
    TFormDimensionamento* sizing = nullptr;
    ManualWindow* manual = nullptr;
    // The graph command, given the main window as parent.
    std::function<void(QWidget*)> showGraph;
};

// The main window: inputs, formula, results pane, section indicator and the commands.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // `programDirectory` is where the archives and documents are: the executable's own
    // directory in the program, a folder of fixtures in tests.
    TForm1(AppState& state, std::string programDirectory, QWidget* parent = nullptr);
    void setWindows(const WindowSet& windows) { windows_ = windows; }

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QGroupBox* FORMULACALC;
    QCheckBox* detailsBox; // the hydraulic details under the report
    // The units of the flow and slope fields and of the report, and the water's temperature
    QComboBox *flowUnitBox, *slopeUnitBox;
    QLabel* temperatureLabel;
    QDoubleSpinBox* temperatureBox; // °C
    QButtonGroup* formulaButtons;
    QTextEdit* RichEdit1;
    std::array<QPushButton*, 17> BitBtn{}; // BitBtn[1] .. BitBtn[16]

    // Selects a FORMULACALC item as a click would (relabels the coefficient field when the
    // selection changes).
    void setFormulaSelection(ResistanceFormula formula);
    // The section indicator from the selected section.
    void showSelectedSection();
    ResultsPane& resultsPane() { return pane_; }

  public slots:
    void calcola();
    void cambiaformula();
    void vaiascelta();
    void vai_input_varenzo();
    void vai_trapez();
    void vai_speciali();
    void vai_rilevate();
    void vedo_i_tubi();
    void vedo_ovoidali();
    void azzera();
    void vai_stampa();
    void mailautore();
    void BitBtn12Click();
    void vai_help();
    void dimostrativo();
    void dimensionamento();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void inizia();
    void setKeyboardOrder();
    void loadCatalogue();
    void layOut(int width, int height);
    void showUnits();
    void openEditor(SectionEditorMode mode);
    void openViewer(ArchiveViewerMode mode);

    AppState& state_;
    std::string programDirectory_;
    WindowSet windows_;
    TextEditResultsPane pane_;
    MessageBoxSink messages_;
    bool started_ = false;
};

} // namespace varenzo
