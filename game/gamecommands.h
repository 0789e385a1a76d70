#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

// What the game window's application-wide key filter does with a key press.
enum class KeyAction {
    Pass,       // reaches the page or whatever has the focus, untouched
    Drop,       // reaches nothing
    Refresh,    // RefreshGame
    HideOrShow, // F9: to the tray and back
    ZoomIn,     // Ctrl+= or Ctrl++
    ZoomOut,    // Ctrl+-
    ZoomReset,  // Ctrl+0: actual size
    Screenshot, // Ctrl+Shift+S
};

KeyAction gameKeyAction(int key, Qt::KeyboardModifiers modifiers, bool started);

// How hiding and showing the game window is done.
enum class HideShowStep {
    HideToTray,       // show the tray icon, hide the window
    RestoreFromTray,  // show the window, hide the tray icon
    Minimize,         // no system tray: a hidden window could not be reached again
    RestoreMinimized, // back from the taskbar
};

HideShowStep hideShowStepFor(bool trayAvailable, bool windowVisible, bool windowMinimized);

// RefreshGame reloads the current address unless it is the blank page.
bool refreshesAddress(const QString &address);
// The address RefreshGame reloads: the page's own, or, while the first page
// has not arrived (a server that stalls or fails), the one asked for.
QString addressToRefresh(const QString &location, const QString &requested);

// The title bar is force-refreshed at most once per interval; ticks are
// milliseconds compared modulo 2^32.
inline constexpr std::uint32_t kTitleBarRefreshIntervalMs = 100;
inline bool titleBarRefreshDue(std::uint32_t now, std::uint32_t lastRefresh)
{
    return static_cast<std::uint32_t>(now - lastRefresh) >= kTitleBarRefreshIntervalMs;
}
