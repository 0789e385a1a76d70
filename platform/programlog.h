#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The program's log for support: what it writes to standard error goes to a
// file in the user's state folder as well, a time on each line, since a
// program started from a menu or a desktop shortcut has nobody reading its
// standard error. The log holds no cookies, passwords or form data: the
// program never logs those, and every address in a line loses its query, its
// fragment, its path parameters and any user name and password in it. The
// pages' own console messages stay out of it. What a page can make the
// program say cannot wipe it: lines are of bounded length, a flood of one
// message is folded (logfold.h), and the start of a run stays.

// `address` as the log shows it: read as an address, and written again
// without its query, fragment, user information and path parameters
// (";jsessionid=…" and the like, which carry sessions as queries do),
// whatever characters it holds; a text that is no address is not shown.
QString addressForLog(const QString &address);

// `text` with every address in it as addressForLog gives it: the last guard
// for messages of the engine's. The program's own messages put addresses in
// as addressForLog gives them, since an address in a text ends where it
// cannot be told from the words around it.
QString logSafeText(const QString &text);

// The lines a message of `category` takes in the log: each line of it its
// own, but for the engine's report of its drawing settings and switches at
// every start, which takes one.
QStringList logLines(const char *category, const QString &message);

// The most bytes of UTF-8 a line's text takes in the log: a long address or
// message takes no more than this.
constexpr qsizetype kMostLogLineBytes = 1024;
// `text` cut to whole characters ending in "…" within `maxBytes` of UTF-8,
// when it is longer.
QString cappedLogLine(const QString &text, qsizetype maxBytes = kMostLogLineBytes);

// "$XDG_STATE_HOME/veldmoor", by default "~/.local/state/veldmoor".
QString programLogFolder();

// "hardware", "software OpenGL" or "software", from whether the scene is
// drawn in software and whether the machine has a graphics device.
QString drawingPath(bool softwareScene, bool graphicsDevice);

// A log file of bounded size, readable by its owner only, kept by one run
// of the program: a line that would take it past `maxBytes` first moves it
// aside to "<path>.1", replacing the one there, until the start of this run
// has moved there; from then on the file starts again instead, with a line
// that says so, so that the run's start (its version, its system) and the
// lines before it stay whatever comes later. Two files are kept.
class LogFile
{
public:
    explicit LogFile(const QString &path, qint64 maxBytes = 1024 * 1024);
    void write(const QByteArray &line);

private:
    QFile m_file;
    qint64 m_maxBytes;
    bool m_runStarted = false;    // this run wrote a line
    bool m_runStartAside = false; // in "<path>.1"
};

// From here on the program's messages also go to "veldmoor.log" in `folder`
// (made when missing, for its owner only), each line as "<local time> <level> <text>", floods
// folded, the count of one written at the latest at the program's end. The messages go on to
// standard error as before, all of them. Not undone; call once, on the user-interface thread.
void installProgramLog(const QString &folder);
