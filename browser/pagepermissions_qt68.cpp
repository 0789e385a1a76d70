// Denying a page's permissions on Qt 6.8 and later: the request is an object
// of its own, answered once.

#include "browser/pagepermissions.h"

#include <QWebEnginePage>
#include <QWebEnginePermission>

void denyPagePermissions(QWebEnginePage &page)
{
    QObject::connect(&page, &QWebEnginePage::permissionRequested, &page,
                     [](QWebEnginePermission permission) { permission.deny(); });
}
