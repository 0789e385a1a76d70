// The application's message hook: one at a time.
#include "platform/messagehook.h"

#include <QCoreApplication>
#include <QTest>

class TestMessageHook : public QObject
{
    Q_OBJECT
private slots:
    // One hook at a time: installing a second removes the first.
    void oneMessageHook()
    {
        int first = 0, second = 0;
        QObject target;
        MessageHook a(
            [&](QObject *o, QEvent *) {
                first += o == &target;
                return false;
            },
            nullptr);
        MessageHook b(
            [&](QObject *o, QEvent *) {
                second += o == &target;
                return false;
            },
            nullptr);
        installMessageHook(&a);
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&target, &event);
        installMessageHook(&b);
        QCOMPARE(installedMessageHook(), &b);
        QCoreApplication::sendEvent(&target, &event);
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        installMessageHook(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestMessageHook)
#include "tst_messagehook.moc"
