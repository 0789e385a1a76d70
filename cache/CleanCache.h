#pragma once

#include "cache/confirmationword.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The cache-cleaning dialog: choose the caches, type the confirmation, clean,
// and read what was done in the list.
class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QCheckBox *CheckBox1; // browser cache
    QCheckBox *CheckBox2; // Flash cache
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Edit1; // confirmation box
    QPushButton *Button1;
    QListWidget *ListBox1; // what was cleaned

private slots:
    void Edit1Change();
    void Button1Click();

private:
    void addLine(const QString &text);
};
