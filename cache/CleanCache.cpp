#include "cache/CleanCache.h"

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("清理缓存"));
}
