// The program's own notices over its windows and pages: their look, their place over what they cover, and how long they
// stay.
#pragma once

#include <QLabel>
#include <QTimer>

// The dark of the program's own surfaces, the one its dressed pages show too.
inline const QString kHouseBackground = QStringLiteral("#0e0905");

// A line of text, centred, over the widget under it: shown by popUp, kept in
// place as that widget changes size. A notice with a lifetime hides again
// that long after each popUp and lets the pointer through to the page, which
// the player goes on using; one without stays until hidden.
class HouseNotice : public QLabel
{
    Q_OBJECT
public:
    void popUp(const QString &text);

protected:
    // `rules`: the notice's own style sheet, on the house background.
    HouseNotice(QWidget *under, const QString &rules, int lifetimeMs = 0);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the notice lies over the widget under it.
    virtual void place() = 0;

    QTimer m_lifetime;
};
