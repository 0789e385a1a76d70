#pragma once

#include <QProcess>
#include <QtTest>

// Real X input; the test keeps handling events while it is delivered.
inline void xdo(const QStringList &args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    QVERIFY(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
}

inline QStringList click(QPoint at, const char *button = "1")
{
    return {"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.3", "click", button};
}
