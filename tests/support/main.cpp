#include "common/Fonts.h"
#include "common/GuardedApplication.h"

#include <QApplication>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Lines a test program prints for the test that started it end in "\n"
    // alone, as on Linux: no "\r" slipped in before it.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Without a prompter it lets every exception through, as a plain one does;
    // a test of the last line gives it one.
    GuardedApplication app(argc, argv);
    installSongFace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
