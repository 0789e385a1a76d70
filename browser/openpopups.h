// The popup windows open in the program, oldest first.
#pragma once

#include <QList>
#include <algorithm>

class PopupWindow;

// Kept by the profile, so that every page's popups count together; each
// popup window enters itself while it exists.
class OpenPopups
{
public:
    void opened(PopupWindow *popup, bool byProgram) { m_open.append({popup, byProgram}); }
    void closed(PopupWindow *popup)
    {
        m_open.removeIf([popup](const Entry &entry) { return entry.popup == popup; });
    }

    int count() const { return int(m_open.size()); }
    // The one the program opened first of those still open, if any.
    PopupWindow *oldestProgramWindow() const
    {
        const auto found
            = std::find_if(m_open.begin(), m_open.end(), [](const Entry &entry) { return entry.byProgram; });
        return found == m_open.end() ? nullptr : found->popup;
    }

private:
    struct Entry {
        PopupWindow *popup;
        bool byProgram; // the program opened it through the page, for the player
    };
    QList<Entry> m_open;
};
