// The probe's own web server on loopback: fixed answers per path, and a count
// of the requests that reached it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class FactServer : public QObject
{
public:
    struct Answer {
        QByteArray contentType;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray status = "200 OK";
    };

    FactServer();

    // Serves `answer` at `path` (the query left out), from now on.
    void serve(const QString &path, const Answer &answer);
    // Requests for `path` (any query) so far.
    int hits(const QString &path) const { return m_hits.value(path); }
    QUrl url(const QString &pathAndQuery) const;
    bool listening() const { return m_server.isListening(); }

private:
    void answer(QTcpSocket *socket, const QByteArray &request);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_hits;
};

// A small HTML page: `body` in a page titled `title`.
FactServer::Answer htmlPage(const QString &title, const QString &body);
