#include "common/Fonts.h"
#include "common/GuardedApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Without a prompter it lets every exception through, as a plain one does;
    // a test of the last line gives it one.
    GuardedApplication app(argc, argv);
    installSongFace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
