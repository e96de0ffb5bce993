#pragma once
#include <QStyle>
#include <QWidget>
#include <functional>
#include <map>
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
    // Right of the sheets' commands: what the window did to a field without being asked, and why.
    QLabel* statusLine;
    QMenu* recentMenu;
    QAction *saveWithTextsAction, *saveAsAction, *printReportAction, *pdfReportAction;
    // The file dialog of the sheets and the report's PDF.
    LazyWindow<QFileDialog> sheetDialog;

    // Selects a formula as a click on its button would (relabels the coefficient field when the
    // selection changes).
    void setFormulaSelection(ResistanceFormula formula);
    // The formula the user chooses, by its button or by taking a value from its table
    // (`fromTable`, the value then written by the table). The coefficient field keeps what it
    // held for the formula left and takes what it held for the formula chosen, or else that
    // formula's usual coefficient (empty where the section's points give their n); the status
    // line says so.
    void chooseFormula(ResistanceFormula formula, bool fromTable = false);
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
    // Converts the number in `field` from one unit to the other (`perSi` of each).
    void convertField(QLineEdit* field, double fromPerSi, double toPerSi);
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
    // What the results pane holds, for the heading of its printed pages: the section of its
    // report, or the worked examples; empty with an empty pane.
    QString paneSubject_;
    std::optional<CalculationSheet> sheet_;
    QString sheetPath_;
    // The bytes of the sheet's file as it was opened or saved: a change since is another
    // program's.
    std::string sheetBytes_;
    // The coefficient field's text under each formula the user has left.
    std::map<ResistanceFormula, QString> coefficientOfFormula_;
    // The buttons' pictures, given them once the window is on screen.
    std::vector<std::pair<QPushButton*, QStyle::StandardPixmap>> buttonIcons_;
};

} // namespace varenzo
