// Test entry: a GUI application on the offscreen platform, so that screens can be driven.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Screens save their lists in the user's data folder when they close; a test run keeps
    // those files in a folder of its own instead of the home folder of whoever runs it.
    QTemporaryDir dadosDoUsuario;
    if (dadosDoUsuario.isValid())
        qputenv("XDG_DATA_HOME", dadosDoUsuario.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
