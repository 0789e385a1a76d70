#pragma once

#include "channels/channeltable.h"

#include <QString>
#include <cstdint>
#include <string_view>

// What a click on one of the launcher's four link buttons does for a channel:
// nothing for a link through a page to an address that is not on the web.
struct QuickLinkAction {
    enum Kind { Nothing, Shell, PageScript, Navigate };
    Kind kind = Nothing;
    std::string_view address; // all but Nothing
    QString script;           // PageScript
};

QuickLinkAction quickLinkActionFor(std::int32_t channel, LinkColumn column);

// The script that opens an address in a new window from the launcher's page;
// the address goes in as a single-quoted string literal, escaped.
QString windowOpenScript(std::string_view address);
