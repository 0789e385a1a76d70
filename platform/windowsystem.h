#pragma once

#include <QString>

// Which window system the program's windows use. Both windows place
// themselves (centred at start, the game window's own maximised size at the
// work area's corner), read the work area, drag the game window along with
// the pointer and find out whether the game window is minimised (F9 without a
// tray). A Wayland client can do none of that, so in a Wayland session that
// offers XWayland the program runs through it ("xcb"). Without XWayland it is
// a Wayland client, and the compositor moves and places its windows. An empty
// answer leaves Qt's own choice, as does a platform the user named.
QString windowSystemFor(const QString &qpaPlatform, const QString &waylandDisplay, const QString &x11Display,
                        const QString &sessionType);

// Applies the above to this process's environment; call before the
// application object exists.
void chooseWindowSystem();

// Whether Qt can show windows here at all, from the same variables: an X
// display or a Wayland display named, or a platform the user named (several
// as "a;b", options after ':'), which is Qt's business (offscreen, vnc,
// wayland on its default socket), but for xcb without an X display, which has
// nothing to connect to. Without one, Qt would end the process with an abort
// and advice to reinstall it.
bool windowSystemReachable(const QString &qpaPlatform, const QString &waylandDisplay, const QString &x11Display);

// The above for this process's environment.
bool windowSystemReachable();

// The X display Qt will connect to once the window system is chosen, with no
// other platform to fall back on: DISPLAY, where Qt's platform is xcb alone
// or its default (which chooseWindowSystem has made xcb wherever a Wayland
// display would be taken instead); empty otherwise.
QString x11DisplayToOpen(const QString &qpaPlatform, const QString &x11Display);

// Whether that display opens for this process. Qt aborts on one that does
// not (a display that is not there, or not this user's), again with advice
// to reinstall it. An empty name opens.
bool x11DisplayOpens(const QString &display);

// Whether a drag of the game window's title bar is handed to the compositor
// (a system move) rather than followed by the program: a Wayland client
// cannot move its window, and in a Wayland session a compositor need not
// follow an X client that moves its own mapped window, while both honour a
// system move. platformName is Qt's platform; waylandSession, whether the
// desktop is a Wayland session (XWayland clients included).
bool compositorMovesWindows(const QString &platformName, bool waylandSession);

// Whether this desktop is a Wayland session.
bool inWaylandSession();

// Whether the window system cuts a window to its shape (X11's shape
// extension). A Wayland surface is a rectangle, and in a Wayland session a
// compositor need not cut an X client's window either (weston does not): what
// lies outside the shape has to be drawn transparent.
bool windowSystemCutsShapes(const QString &platformName, bool waylandSession);
