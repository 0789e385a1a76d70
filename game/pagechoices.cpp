#include "game/pagechoices.h"

#include "browser/addresspolicy.h"
#include "browser/webbrowser.h"
#include "game/zoomsteps.h"
#include "platform/keptlines.h"

#include <QDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

PageChoices::PageChoices(WebBrowser *game, QObject *parent)
    : QObject(parent), m_game(game),
      m_file(QDir(game->page()->profile()->persistentStoragePath()).filePath(QStringLiteral("game-choices"))),
      m_choices(parseChoices(readKeptLines(m_file)))
{
    game->page()->setAudioMuted(m_choices.muted);
    connect(game, &WebBrowser::popupOpened, this, &PageChoices::follow);
    // The engine keeps a level per page process, and passes it on to the
    // process of a new site only if that process was up before its first
    // document took over: else the document comes at actual size. So it is
    // set again on each new document.
    connect(game->page(), &QWebEnginePage::urlChanged, this, &PageChoices::applyZoom);
    connect(game->page(), &QWebEnginePage::loadFinished, this, &PageChoices::applyZoom);
}

void PageChoices::follow(WebBrowser *popup)
{
    m_popups << popup;
    popup->page()->setAudioMuted(m_choices.muted || m_silenced);
    connect(popup, &WebBrowser::popupOpened, this, &PageChoices::follow);
}

void PageChoices::startAt(const QString &address)
{
    const QUrl url(address);
    m_site = isWebAddress(url) ? registrableDomain(url.host()) : QString();
    m_zoom = zoomAt(m_choices, m_site);
    applyZoom();
    emit zoomChanged(m_zoom);
}

void PageChoices::setZoom(int percent)
{
    if (!isZoomStep(percent) || percent == m_zoom)
        return;
    m_zoom = percent;
    applyZoom();
    if (!m_site.isEmpty()) {
        m_choices = withZoom(std::move(m_choices), m_site, m_zoom);
        keep();
    }
    emit zoomChanged(m_zoom);
}

void PageChoices::applyZoom()
{
    const qreal factor = m_zoom / 100.0;
    if (!qFuzzyCompare(m_game->page()->zoomFactor(), factor))
        m_game->page()->setZoomFactor(factor);
}

void PageChoices::setMuted(bool muted)
{
    if (muted == m_choices.muted)
        return;
    m_choices.muted = muted;
    applySound();
    keep();
    emit mutedChanged(muted);
}

void PageChoices::setSilenced(bool silenced)
{
    m_silenced = silenced;
    applySound();
}

void PageChoices::applySound()
{
    const bool silent = m_choices.muted || m_silenced;
    m_game->page()->setAudioMuted(silent);
    m_popups.removeAll(nullptr);
    for (WebBrowser *popup : std::as_const(m_popups))
        popup->page()->setAudioMuted(silent);
}

void PageChoices::keep()
{
    writeKeptLines(m_file, choiceLines(m_choices));
}
