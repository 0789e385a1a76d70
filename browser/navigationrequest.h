#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Who asked for a navigation.
enum class NavigationSource {
    Program, // the program's own call
    Page,    // a document of the frame being navigated, or one of its own origin: SourceOrigin
    Other,   // another origin's document, or the engine: the control cannot tell which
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
    QUrl SourceOrigin; // for a Page source: the origin of the frame's document
};
