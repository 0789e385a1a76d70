// The Debian package made from this build with `cpack -G DEB` as Debian
// expects it: lintian finds no error and no warning in it (a copyright file,
// a changelog, a description of a few lines, the program in /usr/games with
// its manual page). Its notes of the info kind are shown, not held against it.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void lintianFindsNoFault()
    {
        // Made in a folder of the test's own, not beside the build's other packages.
        QTemporaryDir out;
        QProcess cpack;
        cpack.setProcessChannelMode(QProcess::MergedChannels);
        cpack.start(QStringLiteral(CPACK), {"-G", "DEB", "--config", BUILD_DIR "/CPackConfig.cmake", "-B", out.path()});
        QVERIFY(cpack.waitForFinished(300000));
        const QString made = QString::fromUtf8(cpack.readAll());
        QVERIFY2(cpack.exitStatus() == QProcess::NormalExit && cpack.exitCode() == 0, qPrintable(made));
        const QStringList packages = QDir(out.path()).entryList({"veldmoor_*.deb"});
        QVERIFY2(packages.size() == 1, qPrintable(made));

        QProcess lintian;
        lintian.setProcessChannelMode(QProcess::MergedChannels);
        lintian.start("lintian", {"--display-info", out.filePath(packages.first())});
        QVERIFY2(lintian.waitForStarted(), "lintian is missing: tools/install-deps installs it");
        QVERIFY(lintian.waitForFinished(300000));
        const QString said = QString::fromUtf8(lintian.readAll());
        qInfo().noquote() << "lintian:" << said;
        QVERIFY2(lintian.exitStatus() == QProcess::NormalExit, qPrintable(said));
        // A tag line is "E: package: tag ...".
        const QRegularExpression fault(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption);
        QVERIFY2(!fault.match(said).hasMatch(), qPrintable(said));
        QVERIFY2(lintian.exitCode() == 0, qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
