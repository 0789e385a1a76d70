#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// Who asked for a navigation.
enum class NavigationSource {
    Program,   // the program's own call
    Page,      // a document of the page, named by Maker from the frame script in that document
    Initiator, // the document the engine names as the one that started it: only its origin, in Maker
    Other,     // in a page whose navigations the engine does not name: the control cannot tell who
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
    // For a Page source: the document that started it. For an Initiator
    // source: its origin, which the engine gives without saying whether the
    // document is the top page or which frames hold it (topLevel false, no
    // ancestors).
    DocumentOrigin Maker;
};
