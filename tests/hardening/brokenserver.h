#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

// A partner server that fails at the socket: it resets the connection as the
// request arrives, after it has read the whole request, or after part of a
// page; it never answers at all; or it answers, slowly.
class BrokenServer : public QTcpServer
{
public:
    enum Failure { ResetAtRequest, ResetAfterRequest, ResetMidPage, Stall, Dribble };

    // A request the server read to its end (ResetAfterRequest).
    struct Request {
        QByteArray method;
        QByteArray contentType;
        QByteArray body;
    };

    // Dribble: the page's body comes a piece a second, for `dribbleSeconds`.
    explicit BrokenServer(Failure failure, int dribbleSeconds = 0)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, failure, dribbleSeconds] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                if (failure == Stall)
                    continue; // kept open, never answered
                if (failure == Dribble) {
                    dribble(socket, dribbleSeconds);
                    continue;
                }
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, failure] {
                    if (failure == ResetAfterRequest && !readWhole(socket))
                        return;
                    if (failure == ResetMidPage) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n"
                                      "<title>part</title><p>the first part of the page");
                        socket->flush();
                    }
                    // No linger time: closing sends a reset instead of a FIN.
                    const linger reset{1, 0};
                    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    socket->abort();
                    socket->deleteLater();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(serverPort()); }
    int connections = 0;
    QList<Request> requests;

private:
    // Whether the socket's request has come to its end (its body as long as
    // its Content-Length); it is then recorded.
    bool readWhole(QTcpSocket *socket)
    {
        QByteArray &got = m_received[socket];
        got += socket->readAll();
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Request request;
        request.method = got.left(got.indexOf(' '));
        qsizetype length = 0;
        for (const QByteArray &line : got.left(end).split('\n')) {
            const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "content-type")
                request.contentType = value;
        }
        if (got.size() - end - 4 < length)
            return false;
        request.body = got.mid(end + 4, length);
        requests.append(request);
        m_received.remove(socket);
        return true;
    }

    static void dribble(QTcpSocket *socket, int seconds)
    {
        connect(socket, &QTcpSocket::readyRead, socket, [socket, seconds] {
            if (socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QByteArray piece(1000, ' ');
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(19 + piece.size() * seconds) + "\r\n\r\n<title>slow</title>");
            auto *clock = new QTimer(socket);
            connect(clock, &QTimer::timeout, socket, [socket, clock, piece, left = seconds]() mutable {
                socket->write(piece);
                if (--left == 0)
                    clock->stop();
            });
            clock->start(1000);
        });
    }

    QHash<QTcpSocket *, QByteArray> m_received;
};
