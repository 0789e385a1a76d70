#include "browser/webbrowser.h"
#include "launcher/EnterForm.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QLineEdit>

namespace {

// Each kind of WebGL context clears to green and reads back its first pixel.
const QString kWebGLProbe = QStringLiteral(R"(['webgl', 'webgl2'].map(kind => {
  const gl = document.createElement('canvas').getContext(kind);
  if (!gl)
    return kind + ' none';
  gl.clearColor(0, 1, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const pixel = new Uint8Array(4);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  return kind + ' ' + pixel.join(',');
}).join(' | '))");

const QString kBothDraw = QStringLiteral("webgl 0,255,0,255 | webgl2 0,255,0,255");

} // namespace

class TestWebGL : public QObject
{
    Q_OBJECT
private slots:
    // The launcher's page and a popup it opens have WebGL 1 and 2.
    void launcherAndPopupHaveWebGL()
    {
        FixtureServer server;
        server.page("/login", "<!DOCTYPE html><title>login</title>");
        server.page("/news", "<!DOCTYPE html><title>news</title>");
        TForm1 launcher(TestProfile(), 0);
        launcher.show();
        QList<WebBrowser *> popups;
        connect(launcher.WebBrowser1, &WebBrowser::popupOpened, this, [&](WebBrowser *popup) { popups << popup; });
        launcher.Edit1->setText(QString::fromStdString(server.url("/login")));
        launcher.Button1Click();
        QTRY_VERIFY_WITH_TIMEOUT(launcher.WebBrowser1->ReadyState() == 4 && !launcher.WebBrowser1->Busy(), 30000);
        QCOMPARE(ScriptResult(launcher.WebBrowser1, kWebGLProbe, QWebEngineScript::MainWorld).toString(), kBothDraw);

        const QString news = QString::fromStdString(server.url("/news"));
        launcher.WebBrowser1->openProgramWindow(QUrl(news), "window.open('" + news + "')");
        QTRY_COMPARE_WITH_TIMEOUT(popups.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(popups[0]->ReadyState() == 4 && !popups[0]->Busy(), 20000);
        QCOMPARE(ScriptResult(popups[0], kWebGLProbe, QWebEngineScript::MainWorld).toString(), kBothDraw);
    }
};

VELDMOOR_TEST_MAIN(TestWebGL)
#include "tst_webgl.moc"
