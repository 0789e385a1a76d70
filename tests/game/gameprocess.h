#pragma once

#include "tests/support/realinput.h"

#include <QProcess>
#include <QtTest>

// The game program (gameprogram) in a process of its own, driven by real X
// input, on a home shared between its runs.

struct Game {
    QProcess process;
    QStringList lines;
    // `what` is a channel number for the game window, or "launcher".
    explicit Game(const QString &home, const QString &what, const std::string &url)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELDMOOR_TEST_HOME"), home);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
        });
        process.start(QStringLiteral(GAME_PROGRAM), {what, QString::fromStdString(url)});
    }
    Game(const QString &home, int channel, const std::string &url) : Game(home, QString::number(channel), url) {}
    ~Game()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits for a report and gives its point.
    QPoint point(const QString &what)
    {
        QPoint at;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString &line : lines) {
                    const QStringList parts = line.split(QLatin1Char(' '));
                    if (parts.value(0) == what)
                        at = QPoint(parts.value(1).toInt(), parts.value(2).toInt());
                }
                return !at.isNull();
            },
            30000);
        return at;
    }
    bool endsWithCode0()
    {
        const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};
