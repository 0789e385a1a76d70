#include "cache/confirmationword.h"

#include <QLocale>

bool isConfirmationWord(const QString &text)
{
    return QLocale::system().toLower(text) == QLatin1String("yes");
}

bool confirmsCleaning(const QString &text)
{
    return text.size() == 3 && isConfirmationWord(text);
}
