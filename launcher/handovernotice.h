// The line that tells the player the login page's hand-over was refused.
#pragma once

#include <QLabel>

class QTimer;

// A line in the launcher's own look across the foot of the login page: the
// game could not be started from this page. It goes after a while, or when
// the page changes.
class HandOverNotice : public QLabel
{
    Q_OBJECT
public:
    // Shown over the bottom of `page`.
    explicit HandOverNotice(QWidget *page);

    void showRefusal();

    // How long the line stays.
    static constexpr int ShownMs = 8000;

private:
    QTimer *m_timer;
};
