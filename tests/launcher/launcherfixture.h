#pragma once

#include "browser/webbrowser.h"
#include "channels/channeltable.h"
#include "controls/MyImage.h"
#include "launcher/EnterForm.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"

#include <QtTest>

// Text read from the launcher's page through the program's own world.
inline QString pageText(WebBrowser *browser, const QString &expression)
{
    return ScriptResult(browser, expression, QWebEngineScript::ApplicationWorld, 10000).toString();
}

// The address of a channel's quick link.
inline QString address(std::int32_t channel, LinkColumn column)
{
    const std::string_view a = linkOf(*FindChannelEntry(channel), column)->Address;
    return QString::fromUtf8(a.data(), qsizetype(a.size()));
}

// The launcher's button of a quick-link column.
inline TGraphicControl1 *buttonOf(TForm1 &launcher, LinkColumn column)
{
    switch (column) {
    case LinkColumn::SiteLink:
        return launcher.GraphicControl12;
    case LinkColumn::RechargeLink:
        return launcher.GraphicControl13;
    case LinkColumn::ServiceLink:
        return launcher.GraphicControl14;
    case LinkColumn::ForumLink:
        return launcher.GraphicControl15;
    }
    return nullptr;
}

inline const LinkColumn kColumns[]
    = {LinkColumn::SiteLink, LinkColumn::RechargeLink, LinkColumn::ServiceLink, LinkColumn::ForumLink};
