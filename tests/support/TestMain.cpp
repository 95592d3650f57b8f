// Headless test entry point: the platform plugin is chosen before the
// application object exists, so every widget test runs without a display.
// A screenshot run (TALVO_SCREENSHOT_DIR set) keeps the platform it was given,
// so its pictures come from a real display.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TALVO_SCREENSHOT_DIR"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
