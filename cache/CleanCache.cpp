#include "cache/CleanCache.h"

#include "cache/cacheremoval.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TForm3::TForm3(QWebEngineProfile *profile, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint),
      CheckBox1(new QCheckBox(QStringLiteral("清理浏览器缓存"), this)),
      CheckBox2(new QCheckBox(QStringLiteral("清理Flash缓存"), this)),
      Label1(new QLabel(QStringLiteral("该操作会删除缓存中所有的文件和状态，是否继续清理缓存？"), this)),
      Label2(new QLabel(QStringLiteral("若继续，在输入框中输入\"YES\":"), this)), Edit1(new QLineEdit(this)),
      Button1(new QPushButton(QStringLiteral("清理缓存"), this)), ListBox1(new QListWidget(this)), m_profile(profile)
{
    setWindowTitle(QStringLiteral("清理缓存"));
    setFixedSize(330, 337);
    move(0, 0);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    setFont(font);

    CheckBox1->setGeometry(23, 32, 145, 17);
    CheckBox2->setGeometry(184, 32, 137, 17);
    CheckBox2->setChecked(true);
    Label1->setGeometry(23, 76, 288, 38);
    Label1->setWordWrap(true);
    Label2->setGeometry(23, 120, 222, 19);
    Label2->setWordWrap(true);
    Edit1->setGeometry(24, 160, 161, 27);
    Button1->setGeometry(191, 156, 120, 35);
    Button1->setEnabled(false);
    ListBox1->setGeometry(24, 203, 287, 106);

    setTabOrder(CheckBox2, CheckBox1);
    setTabOrder(CheckBox1, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, ListBox1);

    connect(Edit1, &QLineEdit::textChanged, this, &TForm3::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

void TForm3::Edit1Change()
{
    Button1->setEnabled(confirmsCleaning(Edit1->text()));
}

void TForm3::Button1Click()
{
    if (!isConfirmationWord(Edit1->text()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (CheckBox1->isChecked()) {
        DeleteIECache(m_profile);
        addLine(QStringLiteral("浏览器缓存清理成功！"));
    }
    if (CheckBox2->isChecked()) {
        DeleteFlashCache(m_profile);
        addLine(QStringLiteral("Flash缓存清理成功！"));
    }
    QApplication::restoreOverrideCursor();
}

void TForm3::addLine(const QString &text)
{
    auto *item = new QListWidgetItem(text, ListBox1);
    item->setSizeHint(QSize(ListBox1->fontMetrics().horizontalAdvance(text) + 6, 19)); // rows 19 pixels high
}
