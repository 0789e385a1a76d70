#include "browser/addresspolicy.h"

#include <QtTest>

class TestAddressPolicy : public QObject
{
    Q_OBJECT
private slots:
    // Where a page may take itself (top) or one of its frames.
    void pageMayOpen_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("frame");
        QTest::newRow("http") << "http://a.example/x" << true << true;
        QTest::newRow("https, capitals") << "HTTPS://A.example/" << true << true;
        QTest::newRow("blank page") << "about:blank" << true << true;
        QTest::newRow("blank page with a fragment") << "about:blank#x" << true << true;
        QTest::newRow("srcdoc") << "about:srcdoc" << false << true;
        QTest::newRow("other about page") << "about:version" << false << false;
        QTest::newRow("data") << "data:text/html,x" << false << true;
        QTest::newRow("blob") << "blob:http://a.example/0b1c" << false << true;
        QTest::newRow("http without a host") << "http:/x" << false << false;
        for (const char *url :
             {"file:///etc/passwd", "javascript:alert(1)", "view-source:http://a.example/", "chrome://gpu",
              "chrome-error://chromewebdata/", "qrc:/launcher/close.png", "veldmoor-bridge:/t/1",
              "veldmoor-flash://player/ruffle.js", "ftp://a.example/", "filesystem:http://a.example/t/x", "mailto:a@b",
              "chatlink://message/?uin=1", "steam://run/1", "x-scheme-handler:y", ""})
            QTest::newRow(url) << QString(url) << false << false;
    }
    void pageMayOpen()
    {
        QFETCH(QString, url);
        QTEST(::pageMayOpen(QUrl(url), true), "top");
        QTEST(::pageMayOpen(QUrl(url), false), "frame");
    }

    void programMayLoad_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("blank page") << "about:blank" << true;
        QTest::newRow("web address with spaces") << "http://127.0.0.1:8080/a?b=c d" << true;
        QTest::newRow("no scheme") << "127.0.0.1:8080/login" << false;
        QTest::newRow("file") << "file:///tmp/evil.html" << false;
        QTest::newRow("data") << "data:text/html,x" << false;
        QTest::newRow("does not parse") << "http://[::1" << false;
    }
    void programMayLoad()
    {
        QFETCH(QString, address);
        QTEST(::programMayLoad(address), "loads");
    }

    void sameSite_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("sub-domains") << "http://passport.partner.example/x"
                                     << "https://www.partner.example:8443/" << true;
        QTest::newRow("a domain and its sub-domain") << "http://partner.example"
                                                     << "http://a.b.partner.example" << true;
        QTest::newRow("other domain") << "http://www.partner.example"
                                      << "http://www.other.example" << false;
        QTest::newRow("under a country's suffix") << "http://a.example.co.uk"
                                                  << "http://b.example.co.uk" << true;
        QTest::newRow("two sites under co.uk") << "http://a.co.uk"
                                               << "http://b.co.uk" << false;
        QTest::newRow("two sites under github.io") << "https://a.github.io"
                                                   << "https://b.github.io" << false;
        QTest::newRow("same IP address, other ports") << "http://127.0.0.1:1"
                                                      << "http://127.0.0.1:2" << true;
        QTest::newRow("IP addresses that share digits") << "http://10.0.0.1"
                                                        << "http://11.0.0.1" << false;
        QTest::newRow("IPv6") << "http://[::1]:1/"
                              << "http://[::1]:2/" << true;
        QTest::newRow("localhost and its address") << "http://localhost"
                                                   << "http://127.0.0.1" << false;
        QTest::newRow("opaque origin") << "null"
                                       << "null" << false;
        QTest::newRow("file") << "file:///a"
                              << "file:///b" << false;
        QTest::newRow("same host, trailing dot") << "http://www.partner.example."
                                                 << "http://partner.example" << true;
    }
    void sameSite()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(::sameSite(QUrl(a), QUrl(b)), "same");
        QTEST(::sameSite(QUrl(b), QUrl(a)), "same");
    }

    void registrableDomain_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("domain");
        QTest::newRow("sub-domain") << "passport.partner.example"
                                    << "partner.example";
        QTest::newRow("under co.uk") << "www.shop.co.uk"
                                     << "shop.co.uk";
        QTest::newRow("a public suffix") << "co.uk"
                                         << "co.uk";
        QTest::newRow("single label") << "localhost"
                                      << "localhost";
        QTest::newRow("IP address") << "192.168.1.20"
                                    << "192.168.1.20";
    }
    void registrableDomain()
    {
        QFETCH(QString, host);
        QTEST(::registrableDomain(host), "domain");
    }
};

QTEST_GUILESS_MAIN(TestAddressPolicy)
#include "tst_addresspolicy.moc"
