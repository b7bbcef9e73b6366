#include <QApplication>
#include <gtest/gtest.h>

// The code under test fills combos and shows dialogs and boxes, so the tests run inside an (offscreen) application.
int main(int argc, char* argv[])
{
    // Test discovery runs the program without the test environment: never reach for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
