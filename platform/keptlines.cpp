#include "platform/keptlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

namespace {

// One thread, so that the writes keep their order.
QThreadPool &linesWriter()
{
    static QThreadPool writer;
    writer.setMaxThreadCount(1);
    return writer;
}

} // namespace

QStringList readKeptLines(const QString &file)
{
    linesWriter().waitForDone();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void writeKeptLines(const QString &file, const QStringList &lines)
{
    linesWriter().start([file, lines] {
        QDir().mkpath(QFileInfo(file).path());
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        for (const QString &line : lines)
            out.write(line.toUtf8() + '\n');
        out.commit();
    });
}
