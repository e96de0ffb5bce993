#pragma once
#include <QStyle>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/calculation_sheet.h"
#include "app/ui/lazy_window.h"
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
class QFileDialog;
class QMenu;
class QToolButton;

namespace varenzo {
class ArchiveViewer;
class CoefficientViewer;
class MailWindow;
class ManualWindow;
class SectionChooser;
class SectionEditor;
class SizingWindow;
class SurveyedEditor;

// The windows the main window opens, each made on its first use (see makeProgramWindows) and
// reused after. A window without a maker leaves its button without effect.
struct WindowSet {
    LazyWindow<SectionChooser> chooser;
    LazyWindow<CoefficientViewer> coefficientViewer; // opened from the chooser
    LazyWindow<SectionEditor> editor;                // rectangular, trapezoidal and special
    LazyWindow<SurveyedEditor> surveyedEditor;
    LazyWindow<ArchiveViewer> viewer;
    LazyWindow<MailWindow> mail;
    LazyWindow<SizingWindow> sizing; // pipe sizing and calibration
    LazyWindow<ManualWindow> manual;
    // The graph command, given the main window as parent.
    std::function<void(QWidget*)> showGraph;
    // Opens the profile window over the main window, made when it is first asked for.
    std::function<void(QWidget*)> showProfile;
};

// The main window: inputs, formula, results pane, section indicator and the commands.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // `programDirectory` is where the archives and documents are: the executable's own
    // directory in the program, a folder of fixtures in tests.
    MainWindow(AppState& state, std::string programDirectory, QWidget* parent = nullptr);
    WindowSet& windows() { return windows_; }

    QLabel *flowLabel, *slopeLabel, *depthLabel, *coefficientLabel, *sectionTitle,
        *sectionIndicator;
    QLineEdit *flowField, *slopeField, *depthField, *coefficientField;
    QGroupBox* formulaGroup;
    QCheckBox* detailsBox; // the hydraulic details under the report
    // The units of the flow and slope fields and of the report, and the water's temperature
    QComboBox *flowUnitBox, *slopeUnitBox;
    QLabel* temperatureLabel;
    QDoubleSpinBox* temperatureBox; // °C
    QButtonGroup* formulaButtons;
    QTextEdit* resultsView;
    // The right column, top to bottom.
    QPushButton *chooserButton, *rectangularButton, *trapezoidalButton, *pipeArchiveButton,
        *ovoidArchiveButton, *specialButton, *surveyedButton, *helpButton, *sizingButton,
        *profileButton;
    // The bottom row, left to right, and the reset under the formulas.
    QPushButton *calculateButton, *printButton, *mailButton, *graphButton, *demoButton, *exitButton,
        *resetButton;
    // Under the bottom row: the calculation sheets. "Apri calcolo" lists the recent sheets by its
    // arrow; "Salva calcolo" offers by its arrow to give the sheet a new title and notes;
    // "Relazione" prints the calculation's report or writes it as a PDF.
    QToolButton *openSheetButton, *saveSheetButton, *reportButton;
    QMenu* recentMenu;
    QAction *saveWithTextsAction, *saveAsAction, *printReportAction, *pdfReportAction;
    // The file dialog of the sheets and the report's PDF.
    LazyWindow<QFileDialog> sheetDialog;

    // Selects a formula as a click on its button would (relabels the coefficient field when the
    // selection changes).
    void setFormulaSelection(ResistanceFormula formula);
    // The section indicator from the selected section.
    void showSelectedSection();
    ResultsPane& resultsPane() { return pane_; }

    // Opens the calculation sheet at `path`: its section, formula, coefficient, water, units,
    // fields and results take the window's. A sheet that cannot be read is refused with a
    // message and leaves the window as it was; false then.
    bool openSheet(const QString& path);
    // Opens the sheet at `path` once the archives are loaded at start-up.
    void openAtStart(const QString& path) { pathAtStart_ = path; }
    // The calculation sheet last opened or saved, with its file; none before.
    const std::optional<CalculationSheet>& currentSheet() const { return sheet_; }

  public slots:
    void onCalculate();
    void onFormulaChanged();
    void onChooseSection();
    void onEditRectangular();
    void onEditTrapezoidal();
    void onEditSpecial();
    void onEditSurveyed();
    void onViewPipes();
    void onViewOvoids();
    void onReset();
    void onPrint();
    void onWriteToAuthor();
    void onGraph();
    void onHelp();
    void onDemo();
    void onSizing();
    void onProfile();
    void onOpenSheet();
    void onSaveSheet();
    void onSaveSheetWithTexts();
    void onSaveSheetAs();
    void onPrintReport();
    void onReportPdf();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void startUp();
    // Saves the calculation as a sheet, asking its title and notes when `askTexts` or when it
    // has no title yet; over the sheet last opened or saved, unless `askFile` or there is none.
    void saveSheetAsking(bool askTexts, bool askFile);
    // Whether the sheet at `path` may be saved over: the file is as it was opened or saved, or
    // the user chose to overwrite another program's change (or to reload it instead).
    bool mayOverwriteSheet(const QString& path);
    void showButtonIcons();
    void setKeyboardOrder();
    void loadCatalogue();
    void layOut(int width, int height);
    void showUnits();
    void openEditor(SectionEditorMode mode);
    void openViewer(ArchiveViewerMode mode);
    std::optional<SolvedState> calculate();
    std::optional<CalculationSheet> calculatedSheet();
    QString chooseFile(bool save, const QString& filter, const QString& caption,
                       const QString& name);
    void rememberSheet(const QString& path);
    void showRecentSheets();
    void showSheetTitle();

    AppState& state_;
    std::string programDirectory_;
    WindowSet windows_;
    TextEditResultsPane pane_;
    MessageBoxSink messages_;
    bool started_ = false;
    QString baseTitle_;
    QString pathAtStart_;
    std::optional<CalculationSheet> sheet_;
    QString sheetPath_;
    // The bytes of the sheet's file as it was opened or saved: a change since is another
    // program's.
    std::string sheetBytes_;
    // The buttons' pictures, given them once the window is on screen.
    std::vector<std::pair<QPushButton*, QStyle::StandardPixmap>> buttonIcons_;
};

} // namespace varenzo
