#include "browser/webbrowser.h"
#include "game/GameForm.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/realinput.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QScreen>
#include <QWebEngineView>
#include <httplib.h>

namespace {

// Every scene draws a box of `color` in the middle of a 400×300 stage on a
// dark ground, counts the frames its engine draws, and takes a click and a
// key through the engine's own input handling where it has one: a click on
// the box turns it red, a key blue.
const char *kSceneHead = R"(<!DOCTYPE html><html><head><title>Scene</title></head>
<body style="margin: 0; background: #101010"><script>
  const root = document.documentElement;
  root.dataset.frames = 0;
  root.dataset.keys = '';
  root.dataset.clicks = 0;
  let color = 0x22cc44;
  const frameDrawn = () => { root.dataset.frames++; };
  const keyTaken = key => { root.dataset.keys += key + ','; color = 0x2244cc; };
  const clickTaken = () => { root.dataset.clicks++; color = 0xcc3322; };
</script>)";

const char *kPixiScene = R"(<script src="/engines/pixi.js/dist/pixi.min.js"></script><script>
  const app = new PIXI.Application({ width: 400, height: 300, background: '#101010', antialias: false });
  document.body.appendChild(app.view);
  if (app.renderer.type === PIXI.RENDERER_TYPE.WEBGL)
    root.dataset.renderer = 'webgl' + app.renderer.context.webGLVersion;
  const box = new PIXI.Graphics();
  box.eventMode = 'static';
  box.on('pointerdown', clickTaken);
  app.stage.addChild(box);
  window.addEventListener('keydown', e => keyTaken(e.key));
  app.ticker.add(() => {
    box.clear().beginFill(color).drawRect(100, 75, 200, 150).endFill();
    frameDrawn();
  });
</script></body></html>)";

const char *kThreeScene = R"(<script src="/engines/three/build/three.min.js"></script><script>
  const renderer = new THREE.WebGLRenderer({ antialias: false });
  renderer.setSize(400, 300);
  document.body.appendChild(renderer.domElement);
  root.dataset.renderer = renderer.capabilities.isWebGL2 ? 'webgl2' : 'webgl1';
  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0x101010);
  const camera = new THREE.OrthographicCamera(-200, 200, 150, -150, -1, 1);
  const material = new THREE.MeshBasicMaterial();
  const box = new THREE.Mesh(new THREE.PlaneGeometry(200, 150), material);
  scene.add(box);
  const ray = new THREE.Raycaster();
  renderer.domElement.addEventListener('pointerdown', e => {
    ray.setFromCamera(new THREE.Vector2(e.offsetX / 200 - 1, 1 - e.offsetY / 150), camera);
    if (ray.intersectObject(box).length)
      clickTaken();
  });
  window.addEventListener('keydown', e => keyTaken(e.key));
  renderer.setAnimationLoop(() => {
    material.color.setHex(color);
    renderer.render(scene, camera);
    frameDrawn();
  });
</script></body></html>)";

const char *kPhaserScene = R"(<script src="/engines/phaser/dist/phaser.min.js"></script><script>
  new Phaser.Game({
    type: Phaser.WEBGL, width: 400, height: 300, backgroundColor: '#101010', banner: false,
    audio: { noAudio: true },
    scene: {
      create() {
        const gl = this.game.renderer.gl;
        if (this.game.renderer.type === Phaser.WEBGL && gl)
          root.dataset.renderer = gl instanceof WebGL2RenderingContext ? 'webgl2' : 'webgl1';
        this.box = this.add.rectangle(200, 150, 200, 150, color).setInteractive();
        this.box.on('pointerdown', clickTaken);
        this.input.keyboard.on('keydown', e => keyTaken(e.key));
      },
      update() {
        this.box.fillColor = color;
        frameDrawn();
      },
    },
  });
</script></body></html>)";

const char *kKontraScene = R"(<canvas id="stage" width="400" height="300"></canvas>
<script src="/engines/kontra/kontra.min.js"></script><script>
  const { canvas, context } = kontra.init('stage');
  if (context instanceof CanvasRenderingContext2D)
    root.dataset.renderer = '2d';
  kontra.initKeys();
  kontra.initPointer();
  const box = kontra.Sprite({ x: 100, y: 75, width: 200, height: 150, onDown: clickTaken });
  kontra.track(box);
  kontra.onKey('k', () => keyTaken('k'));
  kontra.GameLoop({
    update() { box.color = '#' + color.toString(16).padStart(6, '0'); },
    render() { box.render(); frameDrawn(); },
  }).start();
</script></body></html>)";

constexpr QRgb kBoxColor = 0x22cc44;
constexpr QRgb kKeyColor = 0x2244cc;
constexpr QRgb kClickColor = 0xcc3322;

bool closeTo(QRgb seen, QRgb want)
{
    return std::abs(qRed(seen) - qRed(want)) < 12 && std::abs(qGreen(seen) - qGreen(want)) < 12
           && std::abs(qBlue(seen) - qBlue(want)) < 12;
}

} // namespace

class TestGameEngines : public QObject
{
    Q_OBJECT
private slots:
    void engineScenePlays_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QStringList>("renderers");
        const QStringList webgl{"webgl1", "webgl2"};
        QTest::newRow("PixiJS") << QString::fromUtf8(kPixiScene) << webgl;
        QTest::newRow("three.js") << QString::fromUtf8(kThreeScene) << webgl;
        QTest::newRow("Phaser, WebGL") << QString::fromUtf8(kPhaserScene) << webgl;
        QTest::newRow("Kontra, 2D canvas") << QString::fromUtf8(kKontraScene) << QStringList{"2d"};
    }
    // The engine starts in the game window, draws frames on screen with the
    // renderer it was asked for, and takes a key and a click.
    void engineScenePlays()
    {
        QFETCH(QString, scene);
        QFETCH(QStringList, renderers);
        FixtureServer server;
        server.page("/game", kSceneHead + scene.toStdString());
        server.handle("/engines/(.*)", [](const httplib::Request &request, httplib::Response &response) {
            QFile file(QStringLiteral(ENGINES_DIR "/") + QString::fromStdString(request.matches[1]));
            if (request.matches[1].str().find("..") == std::string::npos && file.open(QIODevice::ReadOnly))
                response.set_content(file.readAll().toStdString(), "text/javascript");
            else
                response.status = 404;
        });
        TForm2 form(TestProfile());
        form.show();
        form.StartGameAtUrl(3, partnerRulesFor(3), QString::fromStdString(server.url("/game")));
        WebBrowser *page = form.WebBrowser1;
        const auto data = [page](const char *name) {
            return ScriptResult(page, QStringLiteral("document.documentElement.dataset.%1").arg(name),
                                QWebEngineScript::MainWorld);
        };
        QTRY_VERIFY_WITH_TIMEOUT(data("frames").toInt() > 10, 60000);
        QVERIFY2(renderers.contains(data("renderer").toString()), qPrintable(data("renderer").toString()));
        const int frames = data("frames").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(data("frames").toInt() > frames + 10, 30000);

        // The stage's middle, as the screen shows it.
        QWidget *view = page->view();
        const QPoint middle = view->mapToGlobal(QPoint(200, 150));
        const auto shown = [middle] {
            return QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixel(0, 0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(closeTo(shown(), kBoxColor), 20000);

        xdo(click(middle));
        QTRY_COMPARE_WITH_TIMEOUT(data("clicks").toInt(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(closeTo(shown(), kClickColor), 20000);
        xdo({"key", "k"});
        QTRY_COMPARE_WITH_TIMEOUT(data("keys").toString(), QStringLiteral("k,"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(closeTo(shown(), kKeyColor), 20000);
    }
};

VELDMOOR_TEST_MAIN(TestGameEngines)
#include "tst_gameengines.moc"
