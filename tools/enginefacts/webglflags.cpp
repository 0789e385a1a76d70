// Fact: without a graphics device pages get WebGL only with the right engine flags.
#include "browser/softwarewebgl.h"
#include "platform/graphicsdevice.h"
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/childrun.h"
#include "tools/enginefacts/shownpage.h"
#include "tools/enginefacts/waiting.h"

#include <QWebEnginePage>

namespace {

// Measures which WebGL contexts a page gets under combinations of engine flags and scene graph,
// each in a child process of its own. checkSoftwareWebGL lists the combinations, measure fills
// each Variant from the child's answer, and the two verdicts are then read from the finished
// table. runWebGLChild gives such an answer: it loads a page, runs a script there and prints one
// line. The format of that line is shared between it and measure, so the two must change together.
struct Variant {
    QStringList flags;
    bool softwareSceneGraph; // QT_QUICK_BACKEND=software, as the client draws without a device
    // Both stay false when the child gives no usable answer, so a failed run counts as no WebGL;
    // only the outcome tells the two apart.
    bool webgl = false;
    bool webgl2 = false;
    QString outcome; // the renderer, or why there is none
};

const QString kNoFlags = QStringLiteral("no flags");

QString flagsText(const QStringList &flags)
{
    return flags.isEmpty() ? kNoFlags : flags.join(QLatin1Char(' '));
}

void measure(Variant &variant)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the variant without flags too, so that flags from the caller's environment do not
    // slip into the measurement.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), variant.flags.join(QLatin1Char(' ')));
    if (variant.softwareSceneGraph)
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    else
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    const ChildRun child = runChild(kWebGLChild, environment, 90000);
    // "WEBGL WEBGL2 RENDERER", the first two 1 or 0.
    const QStringList fields = child.result.split(QLatin1Char(' '));
    // A message such as "no page loaded" also splits into three fields, so the count alone cannot
    // tell it from an answer; the "no " in front does.
    if (fields.size() < 2 || child.result.startsWith(QLatin1String("no "))) {
        variant.outcome = !child.result.isEmpty() ? child.result
                          : child.ended           ? QStringLiteral("the child ended with no answer")
                                                  : QStringLiteral("no answer in 90 s");
        return;
    }
    variant.webgl = fields.at(0) == QLatin1String("1");
    variant.webgl2 = fields.at(1) == QLatin1String("1");
    // A renderer's name may hold spaces, so all that follows the two digits is joined again: "1 0
    // Some Renderer" gives "Some Renderer".
    variant.outcome = fields.mid(2).join(QLatin1Char(' '));
}

QString rowText(const Variant &variant)
{
    // The lists are compared in order, so the same flags in another order leave the row unmarked.
    const bool clients = variant.softwareSceneGraph && variant.flags == softwareWebGLFlags();
    return QStringLiteral("%1%2: webgl %3, webgl2 %4%5")
        .arg(flagsText(variant.flags), clients ? QStringLiteral(" (the client's)") : QString())
        .arg(variant.webgl ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(variant.webgl2 ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(variant.outcome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(variant.outcome));
}

} // namespace

QList<Fact> checkSoftwareWebGL()
{
    Fact blocklist{QStringLiteral("Without a graphics device the GPU blocklist leaves pages without WebGL; on Qt's "
                                  "default scene graph --ignore-gpu-blocklist or --enable-webgl-software-rendering "
                                  "lifts it")};
    Fact angle{QStringLiteral("Without a graphics device, on the software scene graph, WebGL comes only through "
                              "--use-gl=angle")};
    if (hasGraphicsDevice()) {
        for (Fact *fact : {&blocklist, &angle}) {
            fact->verdict = Fact::Verdict::NotChecked;
            fact->detail = QStringLiteral("not checked (this machine has a graphics device)");
        }
        return {blocklist, angle};
    }

    const QStringList ignoreBlocklist{QStringLiteral("--ignore-gpu-blocklist")};
    const QStringList softwareRendering{QStringLiteral("--enable-webgl-software-rendering"),
                                        QStringLiteral("--disable-gpu-compositing")};
    // Differs from softwareRendering by this one flag, so a difference between their rows comes
    // down to it.
    const QStringList withAngle = softwareRendering + QStringList{QStringLiteral("--use-gl=angle")};
    QList<Variant> variants;
    // Two scene graphs times four flag lists make eight children, run one after another; at 90 s
    // each the worst case is about 12 minutes.
    for (bool softwareSceneGraph : {true, false})
        for (const QStringList &flags : {QStringList(), ignoreBlocklist, softwareRendering, withAngle})
            variants << Variant{flags, softwareSceneGraph, false, false, {}};
    for (Variant &variant : variants)
        measure(variant);

    // A combination that was not measured comes back as an empty Variant and reads as no WebGL, so
    // the lists asked for below must be the same ones that built the table.
    const auto row = [&](const QStringList &flags, bool softwareSceneGraph) {
        for (const Variant &variant : variants)
            if (variant.flags == flags && variant.softwareSceneGraph == softwareSceneGraph)
                return variant;
        return Variant{};
    };
    const auto anyWebGL = [](const Variant &variant) { return variant.webgl || variant.webgl2; };
    QStringList client;
    QStringList qtDefault;
    for (const Variant &variant : variants)
        (variant.softwareSceneGraph ? client : qtDefault) << rowText(variant);
    const QString detail = QStringLiteral("with QT_QUICK_BACKEND=software: %1; with Qt's default scene graph: %2")
                               .arg(client.join(QStringLiteral("; ")), qtDefault.join(QStringLiteral("; ")));

    // The blocklist alone judged on Qt's default scene graph, where nothing
    // else stands in the way; the need of ANGLE as the client draws, on the
    // software one.
    blocklist.verdict = holdsIf(!anyWebGL(row({}, true)) && !anyWebGL(row({}, false))
                                && anyWebGL(row(ignoreBlocklist, false)) && anyWebGL(row(softwareRendering, false)));
    // The last term must be true, so a machine where no combination gives WebGL does not confirm
    // the fact by its three negatives alone.
    angle.verdict = holdsIf(!anyWebGL(row({}, true)) && !anyWebGL(row(ignoreBlocklist, true))
                            && !anyWebGL(row(softwareRendering, true)) && anyWebGL(row(withAngle, true)));
    blocklist.detail = detail;
    const auto yesNo = [&](const QStringList &flags) {
        return anyWebGL(row(flags, true)) ? QStringLiteral("yes") : QStringLiteral("no");
    };
    angle.detail
        = QStringLiteral("WebGL with QT_QUICK_BACKEND=software and %1: %2; %3: %4; %5: %6; %7: %8")
              .arg(kNoFlags, yesNo({}), flagsText(ignoreBlocklist), yesNo(ignoreBlocklist),
                   flagsText(softwareRendering), yesNo(softwareRendering), flagsText(withAngle), yesNo(withAngle));
    return {blocklist, angle};
}

int runWebGLChild()
{
    ShownPage shown;
    QWebEnginePage *page = shown.page;
    std::optional<bool> loaded;
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) { loaded = ok; });
    // The content comes from the string and the URL only gives the page an address, so no server
    // has to listen there.
    page->setHtml(QStringLiteral("<p>webgl</p>"), QUrl(QStringLiteral("http://127.0.0.1/")));
    if (!waitUntil([&] { return loaded.has_value(); }, 45000) || !*loaded) {
        printChildResult(QStringLiteral("no page loaded"));
        return 0;
    }
    // Each kind gets a new canvas, because a canvas that already has one kind of context returns
    // null for another. The renderer goes last in the line since it alone can contain spaces.
    const std::optional<QVariant> found = runScript(page, QStringLiteral(R"((() => {
  const renderer = kind => {
    const gl = document.createElement('canvas').getContext(kind);
    if (!gl)
      return null;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  };
  const webgl = renderer('webgl'), webgl2 = renderer('webgl2');
  return [webgl ? 1 : 0, webgl2 ? 1 : 0, webgl || webgl2 || ''].join(' ');
})())"),
                                                    45000);
    // This text and the one for a failed load begin with "no ", which measure looks for; a new
    // message needs the same start.
    printChildResult(found ? found->toString() : QStringLiteral("no answer from the page"));
    return 0;
}
