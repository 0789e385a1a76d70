#include "cache/confirmationword.h"

#include <QLocale>

bool IsConfirmationWord(const QString &text)
{
    return QLocale::system().toLower(text) == QLatin1String("yes");
}

bool ConfirmsCleaning(const QString &text)
{
    return text.size() == 3 && IsConfirmationWord(text);
}
