#pragma once
// Runs a Qt Test class on one offscreen screen of 1024 x 768 pixels at 96 dpi, so that the
// windows' layouts, fractions of the screen, can be checked in pixels.
#include <QApplication>
#include <QTest>

namespace varenzo {

#define QTEST_MAIN_ON_1024_BY_768(TestObject)                                                      \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM",                                                                 \
                "offscreen:configfile=" VARENZO_TEST_DIR "/support/screen_1024x768.json");         \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

} // namespace varenzo
