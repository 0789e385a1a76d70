#pragma once

class WebBrowser;

// Hides the scroll bars of the page a browser shows: "overflow: hidden" on the
// root element of a standards-mode page ("CSS1Compat"), on the body otherwise.
// A page without that element is left as it is.
void HidePageScrollbars(WebBrowser *browser);
