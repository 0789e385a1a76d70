#include "platform/codepage.h"

#include <QtTest>

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void toCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii utf8") << "http://h/g?a=1"
                                    << "UTF-8" << QByteArray("http://h/g?a=1");
        QTest::newRow("chinese utf8") << QString::fromUtf8("游戏") << "UTF-8" << QByteArray("\xe6\xb8\xb8\xe6\x88\x8f");
        QTest::newRow("chinese gbk") << QString::fromUtf8("游戏") << "GBK" << QByteArray("\xd3\xce\xcf\xb7");
        QTest::newRow("chinese in cp1252") << QString::fromUtf8("a游b") << "CP1252" << QByteArray("a?b");
        QTest::newRow("euro in cp1252") << QString::fromUtf8("€") << "CP1252" << QByteArray("\x80");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x"
                                        << "UTF-8" << QByteArray("?x");
        QTest::newRow("lone surrogate gbk") << "x" + QString(QChar(0xDC00)) << "GBK" << QByteArray("x?");
        QTest::newRow("astral utf8") << QString::fromUtf8("\xF0\x9F\x8E\xAE") << "UTF-8"
                                     << QByteArray("\xF0\x9F\x8E\xAE");
        QTest::newRow("astral gbk") << QString::fromUtf8("\xF0\x9F\x8E\xAE") << "GBK" << QByteArray("?");
        QTest::newRow("noncharacter utf8") << QString(QChar(0xFFFF)) << "UTF-8" << QByteArray("\xef\xbf\xbf");
        QTest::newRow("nul kept") << QString(QChar(0)) + "a"
                                  << "UTF-8" << QByteArray("\0a", 2);
    }
    void toCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        const std::string out = ::toCodePage(text, codePage.toLatin1().constData());
        QCOMPARE(QByteArray(out.data(), qsizetype(out.size())), bytes);
    }

    void fromCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        QTest::newRow("gbk menu caption") << QByteArray("\xc7\xe5\xc0\xed") << "GBK" << QString::fromUtf8("清理");
        QTest::newRow("utf8") << QByteArray("\xe6\xb8\xb8") << "UTF-8" << QString::fromUtf8("游");
        QTest::newRow("invalid utf8") << QByteArray("a\xff\xe6\xb8") << "UTF-8" << QString("a???");
        QTest::newRow("overlong utf8") << QByteArray("\xc0\xaf") << "UTF-8" << QString("??");
        QTest::newRow("truncated gbk") << QByteArray("a\xd3") << "GBK" << QString("a?");
        QTest::newRow("cp1252") << QByteArray("\x80") << "CP1252" << QString::fromUtf8("€");
        QTest::newRow("byte-order marks kept")
            << QByteArray("a\xef\xbb\xbf\xef\xbf\xbe") << "UTF-8" << QString("a") + QChar(0xFEFF) + QChar(0xFFFE);
    }
    void fromCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QCOMPARE(
            ::fromCodePage(std::string_view(bytes.constData(), size_t(bytes.size())), codePage.toLatin1().constData()),
            text);
    }

    void roundTripThroughSystemCodePage()
    {
        const QString address = QString::fromUtf8("http://h/游戏?x=é");
        if (QByteArray(systemCodePage()).toUpper().replace("-", "") != "UTF8")
            QSKIP("the locale's character set is not UTF-8");
        QCOMPARE(fromAnsi(toAnsi(address)), address);
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
