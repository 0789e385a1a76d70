// Denying a page's permissions on Qt before 6.8: one answer per feature asked.

#include "browser/pagepermissions.h"

#include <QWebEnginePage>

void denyPagePermissions(QWebEnginePage &page)
{
    QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                     [&page](const QUrl &origin, QWebEnginePage::Feature feature) {
                         page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                     });
}
