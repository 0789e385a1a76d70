#include "game/GameForm.h"

#include "browser/webbrowser.h"

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), WebBrowser1(new WebBrowser(this))
{
    setWindowTitle(QStringLiteral("Veldmoor"));
    resize(1000, 620);
    WebBrowser1->resize(size());
    WebBrowser1->Navigate(QStringLiteral("about:blank"));
}

void TForm2::StartGameWithRequest(std::int32_t, const QString &address, int flags, const QByteArray &postData,
                                  const QString &headers)
{
    WebBrowser1->Navigate(address, flags, QStringLiteral("_self"), postData, headers);
}

void TForm2::StartGameAtUrl(std::int32_t, const QString &address)
{
    WebBrowser1->Navigate(address);
}
