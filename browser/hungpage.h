// A new load for a page that may be stuck in a script of its own.
#pragma once

#include <functional>

class QWebEnginePage;

// Calls `load` once `page` answers. A page stuck in a script of its own cannot
// take a new load: one that does not answer within a few seconds loses its
// process instead, and the page's handling of a dead process brings it back.
void loadOrRevive(QWebEnginePage *page, const std::function<void()> &load);
