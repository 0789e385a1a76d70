#pragma once

#include <QObject>

class QSocketNotifier;

// The desktop session ends the program with a signal: SIGTERM at log-out,
// shut-down or from a service manager, SIGHUP when its terminal goes, SIGINT
// on Ctrl+C. Left to their default, these end the process at once and the
// engine never writes what it keeps in memory (the login cookies). This turns
// them into an ordinary event on the main loop, where `ended` runs the
// program's own exit. A second signal of a kind ends the process at once, for a
// program that no longer gets out by itself.
class SessionSignals : public QObject
{
    Q_OBJECT
public:
    explicit SessionSignals(QObject *parent = nullptr);
    ~SessionSignals() override;

signals:
    void ended(int signalNumber);

private:
    void handleSignal();

    QSocketNotifier *m_notifier = nullptr;
};
