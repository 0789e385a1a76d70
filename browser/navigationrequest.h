#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// Who asked for a navigation.
enum class NavigationSource {
    Program, // the program's own call
    Page,    // a document of the page, named by Maker
    Other,   // another window's document, a frame of another origin, or the engine: the control cannot tell which
};

// A document of a page as the program's script in its frame sees it.
struct DocumentOrigin {
    QUrl origin;
    bool topLevel = true;
    // For a sub-frame: the origins of the frames around it, the nearest first.
    QList<QUrl> ancestors;
};

// One navigation as the before-navigation event reports it. Handlers may set
// Cancel to drop the navigation; the other values stay valid for the handler
// and may be handed on to another browser.
struct NavigationRequest {
    QString Url;          // the address as the page or the program wrote it
    bool TopLevel = true; // false for a navigation of a sub-frame
    int Flags = 0;
    QString TargetFrameName; // the frame's name, empty for the top level
    QByteArray PostData;     // the body of a POST, empty otherwise
    QString Headers;         // extra request headers, "Name: value\r\n" each
    bool Cancel = false;
    NavigationSource Source = NavigationSource::Program;
    DocumentOrigin Maker; // for a Page source: the document that started it
    // For an Other source: the sub-frame that took the player's last click or
    // key press, when that was a moment ago.
    std::optional<DocumentOrigin> LastInput;
};
