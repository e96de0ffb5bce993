// varenzo-calc-plot: varenzo-calc's "plot" and "report" commands, which draw with Qt Gui.
#include <QGuiApplication>
#include <iostream>
#include <vector>

#include "base/language.h"
#include "cli/calc_cli.h"
#include "plot/ui/plot_picture.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's notes on its set-up (no XDG_RUNTIME_DIR, a font substituted) are no concern of the
// command's user: standard error carries only what went wrong.
void onlyQtErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) {
        return;
    }
    if (qtHandler != nullptr) {
        qtHandler(type, context, message);
    } else {
        std::cerr << message.toStdString() << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace varenzo;
    qtHandler = qInstallMessageHandler(onlyQtErrors);
    chooseLanguage();
    // Fonts need an application; without a platform chosen, draw offscreen, so that no display
    // is needed. Qt sees none of the command's own options.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> qtArgs = {argv[0]};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qtArgs.insert(qtArgs.end(), {platformOption, offscreen});
    }
    qtArgs.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArgs.size()) - 1;
    QGuiApplication application(qtArgc, qtArgs.data());

    AppState state;
    locateDataFolders(state, executableDirectory());
    return runCalc(state, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                   saveRatingCurvePicture, savePdfPage);
}
