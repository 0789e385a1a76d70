// The language the pages and the engine speak, whatever the desktop's.
#include "browser/pagelanguage.h"

#include "browser/engineenvironment.h"

#include <QWebEngineProfile>

QString pageLanguages()
{
    return QStringLiteral("zh-CN,zh;q=0.9");
}

void chooseEngineLanguage()
{
    // Rather than QLocale::setDefault, which would change the program's own
    // number and text rules as well, and gives the engine "zh", not "zh-CN".
    addEngineFlags({QStringLiteral("--lang=zh-CN")});
}

void speakPageLanguages(QWebEngineProfile *profile)
{
    profile->setHttpAcceptLanguage(pageLanguages());
}
