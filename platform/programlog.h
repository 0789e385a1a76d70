#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The program's log for support: what it writes to standard error goes to a
// file in the user's state folder as well, a time on each line, since a
// program started from a menu or a desktop shortcut has nobody reading its
// standard error. The log holds no cookies, passwords or form data: the
// program never logs those, and every address in a line loses its query, its
// fragment and any user name and password in it. The pages' own console
// messages stay out of it.

// `address` as the log shows it: read as an address, and written again
// without its query, fragment and user information, whatever characters it
// holds; a text that is no address is not shown.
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

// "$XDG_STATE_HOME/veldmoor", by default "~/.local/state/veldmoor".
QString programLogFolder();

// "hardware", "software OpenGL" or "software", from whether the scene is
// drawn in software and whether the machine has a graphics device.
QString drawingPath(bool softwareScene, bool graphicsDevice);

// A log file of bounded size, readable by its owner only: a line that would take it past `maxBytes`
// first moves it aside to "<path>.1", replacing the one there, so that two
// files are kept.
class LogFile
{
public:
    explicit LogFile(const QString &path, qint64 maxBytes = 1024 * 1024);
    void write(const QByteArray &line);

private:
    QFile m_file;
    qint64 m_maxBytes;
};

// From here on the program's messages also go to "veldmoor.log" in `folder`
// (made when missing, for its owner only), each line as "<local time> <level> <text>". The
// messages go on to standard error as before. Not undone; call once.
void installProgramLog(const QString &folder);
