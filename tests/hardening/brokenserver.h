#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <sys/socket.h>

// A partner server that fails at the socket: it resets the connection as the
// request arrives or after part of a page, or never answers at all.
class BrokenServer : public QTcpServer
{
public:
    enum Failure { ResetAtRequest, ResetMidPage, Stall };

    explicit BrokenServer(Failure failure)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, failure] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                if (failure == Stall)
                    continue; // kept open, never answered
                connect(socket, &QTcpSocket::readyRead, socket, [socket, failure] {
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
};
