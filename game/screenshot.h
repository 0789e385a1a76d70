// Pictures of the game page that the player keeps: their names, their folder, and taking one.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>

class QImage;
class QWebEngineView;
class GameNotice;

// "Veldmoor 2027-01-04 08-15-30.png" for the first picture of a second,
// "Veldmoor 2027-01-04 08-15-30 (2).png" for the second, and so on.
QString screenshotFileName(const QDateTime &at, int copy);
// "Veldmoor" in the player's pictures folder (XDG_PICTURES_DIR, else ~/Pictures).
QString screenshotFolder();

// Where a picture went, or why it did not.
struct SavedScreenshot {
    QString path;
    QString problem; // empty when saved
};
// Saves `picture` as PNG in `folder`, made if need be, under the first name
// for `at` that no file has yet; an existing file is never replaced.
SavedScreenshot saveScreenshot(const QImage &picture, const QString &folder, const QDateTime &at);

// Takes the view's picture as the page drew it, at the screen's resolution and
// without the window around it, saves it off the user-interface thread and
// tells the player in the window's `notice` where it went, or why it did not.
class GameScreenshot : public QObject
{
    Q_OBJECT
public:
    GameScreenshot(QObject *parent, QWebEngineView *view, GameNotice *notice);

    void take();

signals:
    // The save is over, with this outcome.
    void saved(const SavedScreenshot &outcome);

private:
    void report(const SavedScreenshot &outcome);

    QWebEngineView *m_view;
    GameNotice *m_notice;
    // Last: a save under way ends before the rest goes.
    QThreadPool m_saver;
};
