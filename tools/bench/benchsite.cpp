/*
 * Runs an HTTP server on loopback that serves the login and game pages with a reporting script
 * added, and turns what the pages send back into timings. The server's threads pass each request
 * through observe(), which stores events, frame counts and durations under one mutex and wakes the
 * waiting benchmark thread. A run starts with prepare(), before the login page is fetched, since
 * that page carries the link and hold it was served with. The benchmark then waits for events,
 * calls release() to let the login page navigate, and reads the results once the matching event
 * has arrived.
 */
#include "tools/bench/benchsite.h"

#include "tools/demosite/demosite.h"
#include "tools/demosite/pages.h"

#include <fstream>
#include <stdexcept>

namespace {

// Uses the system clock, not the steady one, because the result is subtracted from a page's
// Date.now(), and both count milliseconds since the Unix epoch.
double wallClockMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// A fixed WebGL scene: 1000 sprites of 32×32 bouncing and turning on an
// 800×600 PixiJS stage, the same on every run. Without WebGL the engine
// stops at once and the page counts no frames.
const char *kWebGLScene = R"(<!DOCTYPE html><html><head><title>Sprites</title></head>
<body style="margin: 0; background: #000"><script src="/engines/pixi.min.js"></script><script>
  let app;
  try {
    app = new PIXI.Application({ width: 800, height: 600, background: '#102030', antialias: false });
  } catch (error) {
    window.sceneFailed = true;
    throw error;
  }
  document.body.appendChild(app.view);
  const shape = new PIXI.Graphics().beginFill(0xffcc33).drawRect(0, 0, 32, 32).endFill();
  const texture = app.renderer.generateTexture(shape);
  const sprites = [];
  for (let i = 0; i < 1000; i++) {
    const sprite = new PIXI.Sprite(texture);
    sprite.anchor.set(0.5);
    sprite.position.set((i * 37) % 800, (i * 53) % 600);
    sprite.tint = 0x808080 + (i * 997) % 0x7f7f7f;
    sprite.vx = (i % 7) - 3 || 1;
    sprite.vy = (i % 5) - 2 || 1;
    sprites.push(sprite);
    app.stage.addChild(sprite);
  }
  app.ticker.add(() => {
    for (const s of sprites) {
      s.x += s.vx; s.y += s.vy; s.rotation += 0.02;
      if (s.x < 0 || s.x > 800) s.vx = -s.vx;
      if (s.y < 0 || s.y > 600) s.vy = -s.vy;
    }
  });
</script></body></html>)";

// Binary mode keeps the bytes as they are on disk, with no line-end translation.
std::string fileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// `link` goes unescaped into a single-quoted JavaScript string and gets "&nav=" appended, so it
// must hold no single quote and must already have a query. A page name other than "login" gets the
// game page's script.
std::string BenchPageScript(const std::string &page, const std::string &link, std::chrono::milliseconds hold)
{
    // With no-store a repeated report reaches the server instead of being answered from the
    // browser's cache.
    const std::string report = "function report(what) { return fetch('/bench/' + what, {cache: 'no-store'}); }";
    std::string onLoad = "report('loaded?page=" + page + "')";
    std::string more;
    if (page == "login")
        // The page asks for the go only after `hold`: while a request is
        // in flight the engine wakes four times a second, which the idle
        // reading would count. Date.now() is the wall clock the server reads too.
        onLoad += ".then(function () { return new Promise(function (resolve) { setTimeout(resolve, "
                  + std::to_string(hold.count())
                  + "); }); })"
                    ".then(function () { return report('go'); })"
                    ".then(function () { location.href = '"
                  + link + "&nav=' + Date.now(); });";
    else {
        // The frame after load has been painted once the task after its
        // animation callbacks runs; a hidden window paints no frame.
        onLoad += "; requestAnimationFrame(function () {"
                  " setTimeout(function () { report('painted?at=' + Date.now()); }, 0); });";
        // The page counts its animation frames and, while it is shown, says
        // every two seconds how many it has drawn by when.
        more = "document.addEventListener('visibilitychange', function () {"
               " report('visibility?state=' + document.visibilityState); });"
               " var frames = 0; if (!window.sceneFailed) (function count() { frames++;"
               " requestAnimationFrame(count); })();"
               " if (!window.sceneFailed) setInterval(function () { if (document.visibilityState === 'visible')"
               " report('frames?n=' + frames + '&at=' + performance.now()); }, 2000);";
    }
    // The enclosing function keeps these names out of the page's own globals. `more` runs as soon
    // as the script is parsed, so frame counting starts before the load event, while `onLoad`
    // waits for it.
    return "<script>(function () { " + report + " addEventListener('load', function () { " + onLoad + " }); " + more
           + " })();</script>";
}

// Callbacks that share one browser timestamp belong to one frame, so the number rises only when
// the timestamp changes. The first frame is told 16.67 ms and the 60th 1000 ms. The shifts leave a
// signed 32-bit value; `>>> 0` makes it unsigned, so the quotient lies in [0, 1).
std::string WithFixedGame(std::string html)
{
    // Math.random is xorshift32 from a fixed seed, and an animation callback
    // is told the time of its frame's number at 60 a second, not the clock's:
    // a game that moves by the time between frames then draws the same
    // frames in every program, however fast each draws them.
    const std::string script
        = "<script>(function () { var state = 2463534242; Math.random = function () {"
          " state ^= state << 13; state ^= state >>> 17; state ^= state << 5;"
          " return (state >>> 0) / 4294967296; };"
          " var request = window.requestAnimationFrame.bind(window), frame = 0, lastTime = -1;"
          " window.requestAnimationFrame = function (callback) { return request(function (time) {"
          " if (time !== lastTime) { lastTime = time; frame++; } callback(frame * 1000 / 60); }); }; })();</script>";
    const size_t first = html.find("<script");
    html.insert(first == std::string::npos ? 0 : first, script);
    return html;
}

std::string WithScript(std::string html, const std::string &script)
{
    // The last match is taken, so the same text earlier in the page, say inside a script, does not
    // attract the insertion.
    const size_t end = html.rfind("</body>");
    html.insert(end == std::string::npos ? html.size() : end, script);
    return html;
}

// Throws if the script cannot be read or the port cannot be bound. Both happen before the thread
// starts, so a failed construction leaves no thread to join.
BenchSite::BenchSite(int port, const std::string &pixiScript) : m_port(port)
{
    m_server.set_pre_routing_handler(
        [this](const httplib::Request &request, httplib::Response &response) { return observe(request, response); });
    // The site's login and game pages with the script added; the rest is the demo site's own.
    const std::string webglScene = pixiScript.empty() ? std::string() : kWebGLScene;
    // Builds one handler per page. The handler outlives this constructor, so it holds copies of
    // the name, file and scene, but it reads link and hold on each request, which lets prepare()
    // change them without new routes.
    const auto page = [this, webglScene](const std::string &name, const std::string &file) {
        return [this, name, file, webglScene](const httplib::Request &, httplib::Response &response) {
            std::string link;
            std::chrono::milliseconds hold{0};
            {
                std::lock_guard lock(m_mutex);
                link = m_link;
                hold = m_hold;
            }
            // A cached login page would carry the link and hold of an earlier run, and a cached
            // game page would send no request to time.
            response.set_header("Cache-Control", "no-store");
            std::string html = name == "game" && !webglScene.empty()
                                   ? webglScene
                                   : FillTemplate(EmbeddedPage(file), {{"PLAYER", "Guest"}});
            if (name == "game")
                html = WithFixedGame(html);
            response.set_content(WithScript(html, BenchPageScript(name, link, hold)), "text/html; charset=utf-8");
        };
    };
    m_server.Get("/login", page("login", "login.html"));
    m_server.Get("/game", page("game", "game.html"));
    m_server.Post("/game", page("game", "game.html"));
    if (!pixiScript.empty())
        m_server.Get("/engines/pixi.min.js",
                     [script = fileText(pixiScript)](const httplib::Request &, httplib::Response &response) {
                         response.set_content(script, "text/javascript");
                     });
    // Added after the routes above because the server takes the first route that matches, so the
    // pages with the script win over the demo site's.
    AddDemoSiteRoutes(m_server, port);
    if (!m_server.bind_to_port("127.0.0.1", port))
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    // listen_after_bind() blocks until stop(), so it needs a thread of its own.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the join would hang.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waiting /bench/go handlers are woken first; otherwise the join could last until their two-minute
// wait ends. The join comes before the members are destroyed, because handlers use them.
BenchSite::~BenchSite()
{
    {
        // Setting the flag under the mutex keeps a handler from testing it, missing the
        // notification and then going to sleep.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_server.stop();
    m_thread.join();
}

void BenchSite::prepare(const std::string &link, std::chrono::milliseconds hold)
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
    m_link = link;
    m_hold = hold;
    m_released = false;
    m_handOverMs = 0;
    m_paintMs = 0;
    m_navigatedAt.reset();
    m_frames.clear();
}

// The release lasts until the next prepare(), so a page that asks for the go afterwards is
// answered at once.
void BenchSite::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

// An event that has already arrived returns immediately. The result is its arrival time, not the
// moment of waking, and the event stays recorded, so it can be waited for again.
std::optional<BenchSite::Clock::time_point> BenchSite::waitFor(const std::string &event,
                                                               std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, timeout, [&] { return m_events.count(event) > 0; }))
        return std::nullopt;
    return m_events[event];
}

double BenchSite::handOverMs() const
{
    std::lock_guard lock(m_mutex);
    return m_handOverMs;
}

// Reports are chosen by arrival on the server's clock, both ends included, but the rate uses the
// page's clock, so delays in delivery do not distort it. With 120 frames at 2000 ms and 360 at
// 6000 ms the result is 240 * 1000 / 4000 = 60.
std::optional<double> BenchSite::framesPerSecond(Clock::time_point from, Clock::time_point to) const
{
    std::lock_guard lock(m_mutex);
    const FrameReport *first = nullptr;
    const FrameReport *last = nullptr;
    for (const FrameReport &report : m_frames)
        if (report.arrived >= from && report.arrived <= to) {
            if (!first)
                first = &report;
            last = &report;
        }
    // A page clock that has not advanced, as when a reloaded page starts again from zero, gives no
    // rate, which also rules out dividing by zero.
    if (!first || first == last || last->pageMs <= first->pageMs)
        return std::nullopt;
    return (last->frames - first->frames) * 1000.0 / (last->pageMs - first->pageMs);
}

double BenchSite::paintMs() const
{
    std::lock_guard lock(m_mutex);
    return m_paintMs;
}

void BenchSite::record(const std::string &event)
{
    // Taken before locking, so time spent waiting for the mutex is not added to the event.
    const auto now = Clock::now();
    {
        std::lock_guard lock(m_mutex);
        // emplace() keeps the first arrival: a page hidden twice in one run keeps the time of the
        // first.
        m_events.emplace(event, now);
    }
    m_changed.notify_all();
}

// Runs before routing, possibly on several server threads at once. Unhandled passes the request on
// to the page routes; Handled ends it here.
httplib::Server::HandlerResponse BenchSite::observe(const httplib::Request &request, httplib::Response &response)
{
    using Result = httplib::Server::HandlerResponse;
    if (request.path == "/login") {
        record("login-request");
        return Result::Unhandled;
    }
    if (request.path == "/game") {
        const double arrived = wallClockMs();
        const std::string nav = request.get_param_value("nav");
        if (!nav.empty()) {
            std::lock_guard lock(m_mutex);
            // With nav=1000000 and arrival at 1000042.5 the hand-over is 42.5 ms. A request
            // without nav leaves both values as they were.
            m_navigatedAt = std::stod(nav);
            m_handOverMs = arrived - *m_navigatedAt;
        }
        // Recorded after the hand-over time is stored, so whoever waits for this event then reads
        // the finished value.
        record("game-request");
        return Result::Unhandled;
    }
    if (request.path == "/bench/loaded") {
        record(request.get_param_value("page") + "-loaded");
        response.status = 204;
        return Result::Handled;
    }
    if (request.path == "/bench/visibility") {
        record("game-" + request.get_param_value("state"));
        response.status = 204;
        return Result::Handled;
    }
    if (request.path == "/bench/frames") {
        const FrameReport report{Clock::now(), std::stod(request.get_param_value("n")),
                                 std::stod(request.get_param_value("at"))};
        {
            std::lock_guard lock(m_mutex);
            m_frames.push_back(report);
        }
        response.status = 204;
        return Result::Handled;
    }
    if (request.path == "/bench/painted") {
        const std::string at = request.get_param_value("at");
        {
            std::lock_guard lock(m_mutex);
            // Both stamps come from the browser's Date.now(), so the report's travel time is left
            // out.
            if (m_navigatedAt && !at.empty())
                m_paintMs = std::stod(at) - *m_navigatedAt;
        }
        record("game-painted");
        response.status = 204;
        return Result::Handled;
    }
    if (request.path == "/bench/go") {
        std::unique_lock lock(m_mutex);
        // The wait gives up the mutex, so other requests are still recorded meanwhile. Release,
        // shutdown and the two-minute limit all lead to the same answer, on which the page
        // navigates.
        m_changed.wait_for(lock, std::chrono::minutes(2), [this] { return m_released || m_stopping; });
        response.set_header("Cache-Control", "no-store");
        response.set_content("go", "text/plain");
        return Result::Handled;
    }
    return Result::Unhandled;
}
