// A page shown as the client shows its pages, on a throwaway profile.
#pragma once

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

// An off-the-record profile, a view of 400×300 on screen and the page in it;
// the page goes with the view, the view before the profile.
struct ShownPage {
    QWebEngineProfile profile;
    QWebEngineView view;
    QWebEnginePage *page = new QWebEnginePage(&profile, &view);

    ShownPage()
    {
        view.setPage(page);
        view.resize(400, 300);
        view.show();
    }
};
