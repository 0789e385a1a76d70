#pragma once

#include "cache/confirmationword.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWebEngineProfile;

// The cache-cleaning dialog: choose the caches of the engine profile, type
// the confirmation, clean, and read what was done in the list.
class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWebEngineProfile *profile, QWidget *parent = nullptr);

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

    QWebEngineProfile *m_profile;
};
