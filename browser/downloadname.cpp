// The name a page's download is offered under.
#include "browser/downloadname.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

bool dropped(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool reservedOnWindows(QChar c)
{
    return QStringLiteral("<>:\"|?*").contains(c);
}

bool isLauncher(const QString &name)
{
    static const QStringList suffixes{QStringLiteral(".desktop"), QStringLiteral(".kdelnk"), QStringLiteral(".lnk"),
                                      QStringLiteral(".url"),     QStringLiteral(".pif"),    QStringLiteral(".scf")};
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const QString &suffix) { return name.endsWith(suffix, Qt::CaseInsensitive); });
}

bool isDeviceName(const QString &name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                     QStringLiteral("NUL")};
    if (devices.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
           && stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

// Cuts the part before the suffix, never inside a character.
QString shortened(const QString &name)
{
    if (name.toUtf8().size() <= kLongestDownloadName)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - suffix.size());
    while (!stem.isEmpty() && (stem + suffix).toUtf8().size() > kLongestDownloadName)
        stem.chop(stem.back().isLowSurrogate() && stem.size() > 1 ? 2 : 1);
    return stem + suffix;
}

void trimEnd(QString &name)
{
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
}

} // namespace

QString safeDownloadName(const QString &suggested)
{
    QString name = suggested.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    name.removeIf(dropped);
    for (QChar &c : name)
        if (reservedOnWindows(c))
            c = QLatin1Char('_');
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    name.remove(0, start);
    trimEnd(name);
    if (name.isEmpty())
        return QStringLiteral("download");
    if (isDeviceName(name))
        name.prepend(QLatin1Char('_'));
    if (isLauncher(name))
        name += QStringLiteral(".download");
    name = shortened(name);
    trimEnd(name);
    return name;
}
