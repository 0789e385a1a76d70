#include "platform/qttranslations.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(installQtTranslations()); }

    // The standard buttons read as the system's own do in Chinese.
    void standardButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
        QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("否(&N)");
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("确定");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
    }
    void standardButtons()
    {
        QFETCH(int, button);
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"),
                        QStringLiteral("游戏正在运行中，您确定要退出游戏？"), QMessageBox::StandardButton(button));
        QTEST(box.button(QMessageBox::StandardButton(button))->text(), "text");
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
