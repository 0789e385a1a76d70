// The probe's own web server on loopback: fixed answers per path, and a count
// of the requests that reached it.
#include "tools/enginefacts/factserver.h"

#include <QHostAddress>
#include <QTcpSocket>

FactServer::FactServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A request is read up to the end of its head: the probe's pages send no bodies.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
                if (!buffer.contains("\r\n\r\n")) {
                    socket->setProperty("request", buffer);
                    return;
                }
                socket->setProperty("request", QByteArray());
                answer(socket, buffer);
            });
        }
    });
}

void FactServer::serve(const QString &path, const Answer &answer)
{
    m_answers.insert(path, answer);
}

QUrl FactServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
}

void FactServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    const QString path = target.left(target.indexOf(QLatin1Char('?')));
    ++m_hits[path];

    QByteArray head;
    QByteArray body;
    const auto found = m_answers.constFind(path);
    if (found == m_answers.constEnd()) {
        body = "not here";
        head = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n";
    } else {
        body = found->body;
        head = "HTTP/1.1 " + found->status + "\r\nContent-Type: " + found->contentType + "\r\n";
        for (const auto &[name, value] : found->headers)
            head += name + ": " + value + "\r\n";
    }
    // One request per connection keeps the count exact and the server simple.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

FactServer::Answer htmlPage(const QString &title, const QString &body)
{
    return {"text/html; charset=utf-8",
            QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>")
                .arg(title, body)
                .toUtf8(),
            {}};
}
