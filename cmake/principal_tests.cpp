// main() of test programs that need a Qt application object (fonts, widgets,
// event loop). PRAVIK_TEST_WIDGETS selects QApplication over QGuiApplication.
#include <gtest/gtest.h>

#ifdef PRAVIK_TEST_WIDGETS
#include <QApplication>
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
