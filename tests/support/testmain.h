#pragma once

#include "app/programstart.h"
#include "browser/browserprofile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Every test process gets a throwaway home with its own XDG folders (the
// engine profile, the desktop, autostart, the program's log), unless
// VELDMOOR_TEST_HOME names one to share between processes. The engine's
// sandbox is left to secureEngineEnvironment, as in the program: off for root
// only (CI runs as root), on for an ordinary user (tools/run-tests' sandbox
// stage). They draw as the program does on the same machine.
inline QString prepareTestHome(QTemporaryDir &scratch)
{
    QString home = qEnvironmentVariable("VELDMOOR_TEST_HOME");
    if (home.isEmpty())
        home = scratch.path();
    for (const char *dir : {"data", "cache", "config", "state", "Desktop"})
        QDir(home).mkpath(QString::fromLatin1(dir));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (home + "/state").toUtf8());
    // QTest sets these two as it starts, when the engine's threads already
    // run and read the environment; adding a variable then moves the whole
    // environment under a reading thread, where replacing a value does not.
    qputenv("QT_LOGGING_TO_CONSOLE", "1");
    qputenv("QT_QTESTLIB_RUNNING", "1");
    return home;
}

// The test process's engine profile, made by VELDMOOR_TEST_MAIN before the
// test object and handed to the browsers and windows the tests make.
inline BrowserProfile *&testProfileSlot()
{
    static BrowserProfile *profile = nullptr;
    return profile;
}
inline BrowserProfile &TestProfile()
{
    return *testProfileSlot();
}

// A test program starts as the program does, through startProgram, with the
// test's own home; QTest still reads the test's command line.
#define VELDMOOR_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir scratch;                                                                                         \
        prepareTestHome(scratch);                                                                                      \
        const auto app = startProgram(argv, 0);                                                                        \
        int result;                                                                                                    \
        {                                                                                                              \
            BrowserProfile profile;                                                                                    \
            testProfileSlot() = &profile;                                                                              \
            TestObject test;                                                                                           \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            result = QTest::qExec(&test, argc, argv);                                                                  \
        }                                                                                                              \
        return result;                                                                                                 \
    }
