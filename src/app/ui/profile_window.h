#pragma once
// The water surface along a line of reaches: the grid of reaches (typed, pasted from a
// spreadsheet, opened from a CSV and saved back), the controls at the line's ends and the step,
// the long profile drawn, the table of stations; the drawing printed, or saved as DXF, PNG or
// PDF.
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "base/ui/qt_user_interface.h"
#include "catalogue/profile_line.h"
#include "engine/water_profile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace varenzo {

// The drawing of the profile computed last, over the whole widget.
class LongProfileView : public QWidget {
    Q_OBJECT
  public:
    explicit LongProfileView(QWidget* parent = nullptr);
    // Draws `profile` of `line` (both kept by the caller), or nothing.
    void setProfile(const WaterProfile* profile, const std::vector<ProfileReach>* line);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const WaterProfile* profile_ = nullptr;
    const std::vector<ProfileReach>* line_ = nullptr;
};

class ProfileWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ProfileWindow(AppState& state, QWidget* parent = nullptr);

    // The files the window asks for: a line to open, where to save it, the DXF, the picture.
    enum class FileQuestion { OpenLine, SaveLine, SaveDxf, SavePicture };
    // Asks for a file, suggesting `suggested`; an empty text when the user cancels. By default
    // Qt's own file dialog; tests give their answer.
    using FileChooser = std::function<QString(FileQuestion question, const QString& suggested)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    QTableWidget* reachGrid;
    QPushButton *addReachButton, *removeReachButton, *openButton, *saveButton;
    QComboBox *downstreamBox, *upstreamBox;
    QLineEdit *downstreamLevelEdit, *upstreamLevelEdit, *stepEdit;
    QPushButton* calculateButton;
    LongProfileView* drawing;
    QPlainTextEdit* stationTable;
    QPushButton *printButton, *dxfButton, *pictureButton, *closeButton;

  public slots:
    void onOpen();
    void onSave();
    void onAddReach();
    void onRemoveReaches();
    // Pastes a spreadsheet's copy into the grid from its current cell, adding rows as needed.
    void onPaste();
    void onCalculate();
    void onPrint();
    void onSaveDxf();
    void onSavePicture();

    // Closing (Chiudi, Escape, the close box) with reaches typed, pasted or changed since the
    // line was last opened or saved asks "Salvare le modifiche?" first: "Sì" saves the line
    // and closes, "No" takes the changes back and closes, "Annulla" stays.
    void reject() override;

  private:
    // Whether the grid holds reaches that are not in the line's file.
    bool hasUnsavedReaches() const;
    QString askFile(FileQuestion question, const QString& suggested);
    // The grid as a line's cells, each row named by its number; blank rows left out.
    ProfileLineCells gridCells() const;
    void showCells(const ProfileLineCells& cells);
    // The options the controls give, or nothing after the message that refuses one.
    std::optional<ProfileOptions> readOptions();
    // Forgets the profile shown: the grid or the controls have changed.
    void forgetProfile();

    AppState& state_;
    MessageBoxSink messages_;
    FileChooser chooseFile_;
    QString lineFile_; // the CSV last opened or saved
    // The grid as that file holds it, or empty before any: what "No" to the question on
    // closing brings back.
    ProfileLineCells savedCells_;
    std::vector<ProfileReach> line_;
    std::optional<WaterProfile> profile_;
};

} // namespace varenzo
