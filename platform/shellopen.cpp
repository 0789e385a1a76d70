#include "platform/shellopen.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

void shellOpen(std::string_view address)
{
    QDesktopServices::openUrl(
        QUrl::fromEncoded(QByteArray(address.data(), qsizetype(address.size())), QUrl::TolerantMode));
}
