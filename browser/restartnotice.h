// The notice over a page whose process died, until the page is back.
#pragma once

#include "controls/housenotice.h"

// Covers the browser control whose page's process ended while the page loads
// again, so that a player is not left in front of a dead page.
class RestartNotice : public HouseNotice
{
public:
    explicit RestartNotice(QWidget *browser);

    // The process of the page at `url` ended with `status`.
    void cover(const QString &url, int status);
    // The page at `url` has loaded again.
    void lift(const QString &url);

private:
    void place() override;
};
