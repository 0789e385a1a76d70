#include "launcher/quicklinks.h"

#include "browser/addresspolicy.h"

QString windowOpenScript(std::string_view address)
{
    QString literal;
    for (const QChar c : QString::fromUtf8(address.data(), qsizetype(address.size()))) {
        switch (c.unicode()) {
        case '\\':
            literal += QLatin1String("\\\\");
            break;
        case '\'':
            literal += QLatin1String("\\'");
            break;
        case '\n':
            literal += QLatin1String("\\n");
            break;
        case '\r':
            literal += QLatin1String("\\r");
            break;
        case 0x2028:
            literal += QLatin1String("\\u2028");
            break;
        case 0x2029:
            literal += QLatin1String("\\u2029");
            break;
        default:
            literal += c;
        }
    }
    return QLatin1String("window.open('") + literal
           + QLatin1String(
               "','_blank','channelmode=1,resizable=yes,toolbar=no,menubar=no,titlebar=no,scrollbars=yes');");
}

QuickLinkAction quickLinkActionFor(std::int32_t channel, LinkColumn column)
{
    const ChannelEntry *entry = FindChannelEntry(channel);
    if (!entry)
        return {};
    const std::optional<QuickLink> &link = linkOf(*entry, column);
    if (!link)
        return {};
    // A link opened through a page goes only to the web. The desktop opens
    // what the build's own table names, a partner's messenger link among them:
    // no page has a say in it.
    if (link->Mode != LinkOpenMode::OpenInShell
        && !isWebAddress(QUrl(QString::fromUtf8(link->Address.data(), qsizetype(link->Address.size())))))
        return {};
    switch (link->Mode) {
    case LinkOpenMode::OpenInShell:
        return {QuickLinkAction::Shell, link->Address, {}};
    case LinkOpenMode::OpenByPageScript:
        return {QuickLinkAction::PageScript, link->Address, windowOpenScript(link->Address)};
    case LinkOpenMode::OpenInLauncher:
        return {QuickLinkAction::Navigate, link->Address, {}};
    }
    return {};
}
