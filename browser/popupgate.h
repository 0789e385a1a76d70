// Which windows a page may open.
#pragma once

class QString;

// A page opens windows on the player's click, or while a script of the
// program runs in it (the player asked the program), and a few at once.
class PopupGate
{
public:
    // The page at `opener` opens a window: whether it may.
    bool mayOpen(bool userInitiated, bool programScriptRuns, const QString &opener);
    // A new document in the page.
    void documentReplaced() { m_refusalSaid = false; }

private:
    bool m_refusalSaid = false;
};
