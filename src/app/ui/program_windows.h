#pragma once
// The program's windows, made once and wired together; main() and the window tests both use
// this, so what they test is what runs.
#include <memory>
#include <string>

#include "app/app_state.h"

namespace varenzo {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TFormRilevate;
class TFmMail;
class TFormDimensionamento;
class ManualWindow;

struct ProgramWindows {
    std::unique_ptr<TForm1> form1;           // the main window, parent of the others
    TForm2* form2 = nullptr;                 // section chooser
    TForm3* form3 = nullptr;                 // coefficient viewer
    TForm4* form4 = nullptr;                 // section editor
    TForm5* form5 = nullptr;                 // archive viewer
    TFormRilevate* surveyedEditor = nullptr; // surveyed-section editor
    TFmMail* fmMail = nullptr;               // mail window
    TFormDimensionamento* sizing = nullptr;  // pipe sizing and calibration
    ManualWindow* manual = nullptr;          // the user manual

    ProgramWindows();
    ProgramWindows(ProgramWindows&&) noexcept;
    ProgramWindows& operator=(ProgramWindows&&) noexcept;
    ~ProgramWindows();
};

// Makes the windows over `state`, in the program's order, with the archives and documents in
// `programDirectory`; the main window reads them when it is first shown.
ProgramWindows makeProgramWindows(AppState& state, const std::string& programDirectory);

} // namespace varenzo
