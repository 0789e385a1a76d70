#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <cstdint>

class WebBrowser;

// The game window.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    void StartGameWithRequest(std::int32_t channel, const QString &address, int flags, const QByteArray &postData,
                              const QString &headers);
    void StartGameAtUrl(std::int32_t channel, const QString &address);

    WebBrowser *WebBrowser1;
};
