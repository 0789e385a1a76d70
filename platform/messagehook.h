// The application's message hook, shared by both windows.
#pragma once

#include <QObject>
#include <functional>

// The application's message hook: one application-wide event filter at a
// time. Installing a hook removes the one installed before (the launcher's
// until the hand-over, the game window's after it).
void installMessageHook(QObject *hook);
QObject *installedMessageHook();

// A hook that hands every event of the application to a function; the event
// is dropped when the function answers true.
class MessageHook : public QObject
{
public:
    using Handler = std::function<bool(QObject *target, QEvent *event)>;
    MessageHook(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *target, QEvent *event) override { return m_handler(target, event); }

private:
    Handler m_handler;
};
