/*
 * Drives the cache cleaning window through key presses and mouse clicks and checks its look, its
 * tab order, the typed confirmation and the clean itself. Each test function and each data row
 * gets a fresh form from init() and loses it in cleanup(), so ticks, typed text and list lines do
 * not carry over. The profile and the files on disk are shared, so clean() writes its own cache
 * files for each row. Whether a clean ran is judged by those files as well as by the lines in the
 * list box.
 */
#include "cache/CleanCache.h"
#include "cache/profilecacheservice.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWebEngineProfile>

namespace {

const QString BrowserDone = QStringLiteral("浏览器缓存清理成功！");
const QString FlashDone = QStringLiteral("Flash缓存清理成功！");

// Creates the parent folders as needed. A failed write aborts the program, because a file that was
// never there would pass for one the clean had deleted.
void makeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A browser cache entry and a Flash shared object, so a test can see which cleans ran.
struct CacheContents {
    // Both paths are set by these initialisers before the constructor body runs and writes the
    // files.
    QString entry = httpCacheFolder(TestProfile().profile()) + "/00000000000000aa_0";
    QString sharedObject = QDir::homePath() + "/.macromedia/Flash_Player/#SharedObjects/X/site/save.sol";

    CacheContents()
    {
        const QByteArray key = "1/0/http://game.example/a.js";
        // Twelve fixed bytes, one byte of key length and eleven zeros make a 24-byte header, with
        // the key right behind it. The key has 28 characters, so its length fits the lowest byte
        // of a little-endian 32-bit number and the first three zeros are the upper bytes.
        makeFile(entry,
                 QByteArray::fromHex("305c72a71b6dfbfc05000000") + char(key.size()) + QByteArray(11, '\0') + key);
        makeFile(sharedObject, "sol");
    }
};

QStringList lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects and deletes what is there before typing, so the box ends up holding just the given text,
// or nothing when that is empty. Real key events make the form react as it would to a user.
void typeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestCleanCache : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        form = std::make_unique<TForm3>(TestProfile().profile());
        form->show();
        // Geometry checks and mouse clicks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void window()
    {
        QCOMPARE(form->windowTitle(), QString("清理缓存"));
        QCOMPARE(form->size(), QSize(330, 337));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->pos(), QPoint(0, 0));
        QCOMPARE(form->font().family(), QString("Tahoma"));
        QCOMPARE(form->font().pixelSize(), 16);
        QCOMPARE(form->backgroundRole(), QPalette::Button);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("CheckBox1") << "CheckBox1" << QRect(23, 32, 145, 17) << "清理浏览器缓存";
        QTest::newRow("CheckBox2") << "CheckBox2" << QRect(184, 32, 137, 17) << "清理Flash缓存";
        QTest::newRow("Label1") << "Label1" << QRect(23, 76, 288, 38)
                                << "该操作会删除缓存中所有的文件和状态，是否继续清理缓存？";
        QTest::newRow("Label2") << "Label2" << QRect(23, 120, 222, 19) << "若继续，在输入框中输入\"YES\":";
        QTest::newRow("Edit1") << "Edit1" << QRect(24, 160, 161, 27) << "";
        QTest::newRow("Button1") << "Button1" << QRect(191, 156, 120, 35) << "清理缓存";
        QTest::newRow("ListBox1") << "ListBox1" << QRect(24, 203, 287, 106) << "";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        const QMap<QString, QWidget *> widgets{{"CheckBox1", form->CheckBox1}, {"CheckBox2", form->CheckBox2},
                                               {"Label1", form->Label1},       {"Label2", form->Label2},
                                               {"Edit1", form->Edit1},         {"Button1", form->Button1},
                                               {"ListBox1", form->ListBox1}};
        QWidget *widget = widgets[name];
        QCOMPARE(widget->geometry(), geometry);
        // Reading the property by name lets one check serve check boxes, labels, edit and button.
        // A list widget has no "text" property, so it yields an invalid value that counts as an
        // empty caption.
        QVariant text = widget->property("text");
        QCOMPARE(text.isValid() ? text.toString() : QString(), caption);
        if (auto *label = qobject_cast<QLabel *>(widget))
            QVERIFY(label->wordWrap());
    }

    void startState()
    {
        QVERIFY(!form->CheckBox1->isChecked());
        QVERIFY(form->CheckBox2->isChecked());
        QVERIFY(form->Edit1->text().isEmpty());
        // The button stays disabled until the confirmation is typed.
        QVERIFY(!form->Button1->isEnabled());
        QCOMPARE(form->ListBox1->count(), 0);
    }

    void tabOrder()
    {
        // Focus moves only within the active window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Tab skips disabled widgets, so the confirmation is typed first to bring Button1 into the
        // chain.
        typeText(form->Edit1, "yes");
        form->CheckBox2->setFocus();
        // Focus starts on CheckBox2, the last in this list, so five presses go full circle and end
        // where they began.
        const QList<QWidget *> order{form->CheckBox1, form->Edit1, form->Button1, form->ListBox1, form->CheckBox2};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        // Case does not matter, but the text must otherwise be exactly these three letters: spaces
        // are not trimmed and longer or shorter words do not count.
        for (const char *word : {"yes", "YES", "Yes", "yEs", "yeS"})
            QTest::newRow(word) << word << true;
        for (const char *text : {" yes", "yes ", "ye", "yess", "y es", "no", "", "sey", "yeah"})
            QTest::newRow(qPrintable(QString("'%1'").arg(text))) << text << false;
    }
    void confirmation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        typeText(form->Edit1, typed);
        // Shows that the box took the text unchanged, so a disabled button is down to the rule and
        // not to dropped characters.
        QCOMPARE(form->Edit1->text(), typed);
        QCOMPARE(form->Button1->isEnabled(), enabled);
        // The free function is held to the same table, so button and rule cannot drift apart.
        QCOMPARE(confirmsCleaning(typed), enabled);
    }

    void confirmationIsUndone()
    {
        typeText(form->Edit1, "Yes");
        QVERIFY(form->Button1->isEnabled());
        // Leaves "Ye", which must disable the button again.
        QTest::keyClick(form->Edit1, Qt::Key_Backspace);
        QVERIFY(!form->Button1->isEnabled());
    }

    // Ticks set by clicking the boxes, then the button clicked some times.
    void clean_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("flash");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("flash only") << false << true << 1 << QStringList{FlashDone};
        QTest::newRow("browser only") << true << false << 1 << QStringList{BrowserDone};
        QTest::newRow("both, browser first") << true << true << 1 << QStringList{BrowserDone, FlashDone};
        // The second click finds the files already gone and still reports both cleans; lines are
        // added to the list, not replaced.
        QTest::newRow("two clicks") << true << true << 2 << QStringList{BrowserDone, FlashDone, BrowserDone, FlashDone};
        QTest::newRow("neither") << false << false << 1 << QStringList{};
    }
    void clean()
    {
        QFETCH(bool, browser);
        QFETCH(bool, flash);
        QFETCH(int, clicks);
        QFETCH(QStringList, lines);
        const CacheContents contents;
        // A new form starts with CheckBox1 clear and CheckBox2 ticked, so each box is clicked only
        // when the row wants the opposite. That is why the two conditions differ.
        if (browser)
            QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(8, 8));
        if (!flash)
            QTest::mouseClick(form->CheckBox2, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(form->CheckBox1->isChecked(), browser);
        QCOMPARE(form->CheckBox2->isChecked(), flash);
        typeText(form->Edit1, "YeS");

        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(form->Button1, Qt::LeftButton);

        // The leading :: picks the helper function, since the fetched column named lines hides it
        // here.
        QCOMPARE(::lines(form->ListBox1), lines);
        QCOMPARE(QFile::exists(contents.entry), !browser);
        QCOMPARE(QFile::exists(contents.sharedObject), !flash);
        // A null override cursor means that no busy cursor is left set after the clean.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The confirmation stays in place, so a further click needs no retyping.
        QCOMPARE(form->Edit1->text(), QString("YeS"));
        QVERIFY(form->Button1->isEnabled());
        for (int i = 0; i < form->ListBox1->count(); ++i)
            QCOMPARE(form->ListBox1->visualItemRect(form->ListBox1->item(i)).height(), 19);
    }

private:
    std::unique_ptr<TForm3> form;
};

VELDMOOR_TEST_MAIN(TestCleanCache)
#include "tst_cleancache.moc"
