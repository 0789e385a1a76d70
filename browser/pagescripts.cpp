#include "browser/pagescripts.h"

#include "browser/webbrowser.h"

void HidePageScrollbars(WebBrowser *browser)
{
    // Runs in the program's world: the page's own scripts cannot redefine what it uses.
    browser->runProgramScript(
        QStringLiteral("(function () {"
                       "  var d = document;"
                       "  var el = String(d.compatMode).toUpperCase() === 'CSS1COMPAT' ? d.documentElement : d.body;"
                       "  if (el && el.style) el.style.overflow = 'hidden';"
                       "})();"));
}
