#pragma once

#include <QWidget>

// The cache-cleaning dialog.
class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};
