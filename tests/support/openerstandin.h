#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's URL opener, first on PATH for the rest of the
// test: it writes down each address it is given, one a line.
class OpenerStandIn
{
public:
    OpenerStandIn()
    {
        QFile opener(m_bin.filePath(QStringLiteral("xdg-open")));
        if (!opener.open(QIODevice::WriteOnly))
            qFatal("cannot write the opener stand-in");
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log()).toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", (m_bin.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
    }

    // The folder the stand-in lives in, free for a test's other files.
    QString filePath(const QString &name) const { return m_bin.filePath(name); }

    void forget() const { QFile::remove(log()); }

    // What it was given so far.
    QStringList opened() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString log() const { return m_bin.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir m_bin;
};
