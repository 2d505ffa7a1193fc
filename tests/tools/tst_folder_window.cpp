/*
 * Opens real frmBrowseFolders windows over a temporary directory tree and checks which folder is
 * open after each action and what reaches the caller's string. The tree is made once and shared,
 * so a folder added by one test is still there for those after it. The tests build a FakePlatform
 * first, then the string, then the window, which keeps using that string: it has to hold its
 * former text until OK or confirmAndClose() writes the open folder into it. Paths are compared as
 * text, so the expected ones are built through at().
 */
#include "FakePlatform.h"
#include "tools/DirectoryList.h"
#include "tools/frmBrowseFolders.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The folder window on a real directory tree: root/alpha/beta, root/alpha/gamma, root/delta.
class TestFolderWindow : public QObject {
    Q_OBJECT
private:
    // QTemporaryDir deletes the tree when the test object is destroyed, after the last test has
    // run.
    QTemporaryDir m_tree;
    QString m_root;
    // The current directory belongs to the whole process, so the one found at the start is kept
    // for cleanup() to restore.
    QString m_startDir;

    // Gives the full path in native separators. With an empty argument the joined text is the root
    // plus a trailing slash, which cleanPath() drops, so at(QString()) is the root itself.
    QString at(const QString &relative) const
    {
        return QDir::toNativeSeparators(QDir::cleanPath(m_root + QLatin1Char('/') + relative));
    }

    // A failing QVERIFY2 returns from this helper only and the calling test runs on, so callers
    // check path() themselves after each call.
    static void doubleClick(DirectoryList *list, const QString &path)
    {
        // Handles events still queued from the previous step before the row is looked up and
        // measured.
        QCoreApplication::processEvents();
        QTreeWidgetItem *item = list->itemForPath(path);
        QVERIFY2(item, qPrintable(path));
        // visualItemRect() is in viewport coordinates, so the row has to be scrolled into view
        // before its rectangle is read; otherwise the click could land outside the visible area.
        list->scrollToItem(item);
        const QPoint centre = list->visualItemRect(item).center();
        // What a double-click delivers: press, release, double-click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        // Keeps forward slashes, because at() and drives() append further parts with '/'. Only
        // at() turns the result into native form.
        m_root = QDir::cleanPath(QDir(m_tree.path()).absolutePath());
        // mkpath() also makes missing parents, so alpha needs no entry of its own.
        for (const char *dir : {"alpha/beta", "alpha/gamma", "delta"})
            QVERIFY(QDir(m_root).mkpath(QString::fromLatin1(dir)));
        m_startDir = QDir::currentPath();
    }
    // Runs after every test function and data row, failed ones too, so a changed current directory
    // never reaches the next one.
    void cleanup() { QDir::setCurrent(m_startDir); }

    void layoutAndCaption()
    {
        FakePlatform fake;
        QString chosen;
        // The window writes to this string later on, so the string must outlive it. Locals are
        // destroyed in reverse order, which is why the window is declared last.
        frmBrowseFolders window(chosen);
        QCOMPARE(window.windowTitle(), QStringLiteral("Select A Directory"));
        QVERIFY(window.isModal());
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
        QVERIFY(window.findChild<DirectoryList *>(QStringLiteral("Folders")));
        QVERIFY(window.findChild<QComboBox *>(QStringLiteral("Drives")));
    }

    void listShowsTreeDownToOpenFolder()
    {
        FakePlatform fake;
        QString chosen;
        frmBrowseFolders window(chosen);
        DirectoryList *folders = window.Folders();
        QVERIFY(folders->setPath(at(QStringLiteral("alpha"))));
        QCOMPARE(folders->path(), at(QStringLiteral("alpha")));
        // The ancestors, the open folder and its children; not the open folder's siblings.
        QVERIFY(folders->itemForPath(m_root));
        QVERIFY(folders->itemForPath(QDir::rootPath()));
        QVERIFY(folders->itemForPath(at(QStringLiteral("alpha/beta"))));
        QVERIFY(folders->itemForPath(at(QStringLiteral("alpha/gamma"))));
        QVERIFY(!folders->itemForPath(at(QStringLiteral("delta"))));
        // The highlight starts on the open folder's own row, not on a child or on the root.
        QCOMPARE(folders->currentItem(), folders->itemForPath(at(QStringLiteral("alpha"))));
    }

    void doubleClickOpensAndOkReturnsOpenFolder()
    {
        FakePlatform fake;
        // This text is no path in the tree, so a write that comes too early would show.
        QString chosen = QStringLiteral("former");
        frmBrowseFolders window(chosen);
        window.Folders()->setPath(m_root);
        window.show();
        // The mouse positions used below come from row rectangles, which need a window that is
        // shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A single click only highlights; the open folder stays.
        QTreeWidgetItem *alpha = window.Folders()->itemForPath(at(QStringLiteral("alpha")));
        QTest::mouseClick(window.Folders()->viewport(), Qt::LeftButton, {},
                          window.Folders()->visualItemRect(alpha).center());
        QCOMPARE(window.Folders()->path(), at(QString()));

        doubleClick(window.Folders(), at(QStringLiteral("alpha")));
        QCOMPARE(window.Folders()->path(), at(QStringLiteral("alpha")));
        doubleClick(window.Folders(), at(QStringLiteral("alpha/gamma")));
        QCOMPARE(window.Folders()->path(), at(QStringLiteral("alpha/gamma")));
        // Up again through an ancestor.
        doubleClick(window.Folders(), at(QStringLiteral("alpha")));
        QCOMPARE(window.Folders()->path(), at(QStringLiteral("alpha")));
        // Three folders have been opened by now, yet the string is untouched: opening a folder
        // does not hand it over, OK does.
        QCOMPARE(chosen, QStringLiteral("former"));

        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
        // The result is the folder open at the moment of OK, not the deepest one visited,
        // alpha/gamma.
        QCOMPARE(chosen, at(QStringLiteral("alpha")));
    }

    void cancelAndCloseKeepFormerValue_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("window closed") << false;
    }
    void cancelAndCloseKeepFormerValue()
    {
        QFETCH(bool, byCancel);
        FakePlatform fake;
        QString chosen = QStringLiteral("former");
        frmBrowseFolders window(chosen);
        // Opens a folder other than the former value, so that writing it back by mistake could not
        // go unnoticed.
        window.Folders()->setPath(at(QStringLiteral("delta")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (byCancel)
            QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        else
            window.close();
        // A dialog's result is Rejected from the start, so this check rules out an acceptance and
        // the next one rules out a write.
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(chosen, QStringLiteral("former"));
    }

    void relativeAndMissingFolders_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("expected"); // relative to the tree; empty: the current directory
        QTest::newRow("relative") << QStringLiteral("./alpha/beta") << true << QStringLiteral("alpha/beta");
        // The ".." is resolved before the path is reported: the open folder reads root/delta, with
        // no trace of alpha.
        QTest::newRow("relative with ..") << QStringLiteral("alpha/../delta") << true << QStringLiteral("delta");
        // A request that fails returns false and leaves the folder that was open, here the current
        // directory the window started in.
        QTest::newRow("missing") << QStringLiteral("no/such/folder") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
    }
    void relativeAndMissingFolders()
    {
        QFETCH(QString, requested);
        QFETCH(bool, opens);
        QFETCH(QString, expected);
        FakePlatform fake;
        // Relative paths count from the process's current directory.
        QVERIFY(QDir::setCurrent(m_root));
        QString chosen;
        frmBrowseFolders window(chosen);
        // The starting folder is the current directory, so setCurrent() has to come before the
        // window is constructed.
        QCOMPARE(window.Folders()->path(), at(QString()));
        QCOMPARE(window.Folders()->setPath(requested), opens);
        QCOMPARE(window.Folders()->path(), at(expected));
        // Confirms without the window ever being shown. The string receives an absolute path even
        // when the request was relative or failed.
        window.confirmAndClose();
        QVERIFY(QDir::isAbsolutePath(chosen));
        QCOMPARE(chosen, at(expected));
    }

    void drives_data()
    {
        QTest::addColumn<QString>("pick");   // relative to the tree
        QTest::addColumn<QString>("opened"); // relative to the tree
        QTest::addColumn<bool>("driveError");
        QTest::newRow("readable drive") << QStringLiteral("delta") << QStringLiteral("delta") << false;
        // "gone" is offered as a drive but never created in the tree, so opening it fails and
        // alpha/beta stays open.
        QTest::newRow("drive that cannot be read") << QStringLiteral("gone") << QStringLiteral("alpha/beta") << true;
    }
    void drives()
    {
        QFETCH(QString, pick);
        QFETCH(QString, opened);
        QFETCH(bool, driveError);
        FakePlatform fake;
        // Ordinary folders stand in for drives. They are set before the window is built, because
        // its drive list is already filled right after construction.
        fake.driveList = {m_root + QStringLiteral("/alpha"), m_root + QStringLiteral("/delta"),
                          m_root + QStringLiteral("/gone")};
        QString chosen;
        frmBrowseFolders window(chosen);
        QComboBox *drives = window.driveList();
        QCOMPARE(drives->count(), 3);
        window.Folders()->setPath(at(QStringLiteral("alpha/beta")));
        // The drive list follows the open folder's volume.
        QCOMPARE(drives->currentIndex(), 0);

        // The text must be joined exactly as in driveList above for indexOf() to find it: delta
        // gives 1, gone gives 2.
        const int index = int(fake.driveList.indexOf(m_root + QLatin1Char('/') + pick));
        drives->setCurrentIndex(index);
        // Setting the index only moves the selection in the box; this call acts on it and opens
        // the drive or reports the error.
        window.driveChosen();
        QCOMPARE(window.Folders()->path(), at(opened));
        if (driveError) {
            QCOMPARE(fake.messageBoxes.size(), 1);
            QCOMPARE(fake.messageBoxes[0].title, QStringLiteral("Drive Error"));
            QVERIFY(!fake.messageBoxes[0].text.isEmpty());
            QCOMPARE(fake.messageBoxes[0].icon, platform::MsgIcon::Critical);
            QCOMPARE(fake.messageBoxes[0].buttons, platform::MsgButtons::Ok);
            // Both lists show the same drive again.
            QCOMPARE(drives->currentIndex(), 0);
        } else {
            QVERIFY(fake.messageBoxes.isEmpty());
            QCOMPARE(drives->currentIndex(), index);
        }
    }

    void keyboard_data()
    {
        QTest::addColumn<QString>("openAt");
        QTest::addColumn<QString>("select"); // the highlighted row
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("okFocused");
        QTest::addColumn<QString>("openAfter");
        QTest::addColumn<bool>("accepted");
        // Key_Enter is the keypad key and Key_Return the main one; Qt reports them separately, so
        // each has its row.
        QTest::newRow("Enter opens the selection")
            << "alpha"
            << "alpha/beta" << int(Qt::Key_Enter) << false << "alpha/beta" << false;
        QTest::newRow("Return opens the selection")
            << "alpha"
            << "alpha/gamma" << int(Qt::Key_Return) << false << "alpha/gamma" << false;
        QTest::newRow("Backspace opens the parent")
            << "alpha/beta"
            << "alpha/beta" << int(Qt::Key_Backspace) << false << "alpha" << false;
        // The highlighted alpha/beta plays no part here: OK returns the open folder, alpha.
        QTest::newRow("Enter with OK focused is OK") << "alpha"
                                                     << "alpha/beta" << int(Qt::Key_Return) << true << "alpha" << true;
    }
    void keyboard()
    {
        QFETCH(QString, openAt);
        QFETCH(QString, select);
        QFETCH(int, key);
        QFETCH(bool, okFocused);
        QFETCH(QString, openAfter);
        QFETCH(bool, accepted);
        FakePlatform fake;
        QString chosen = QStringLiteral("before");
        frmBrowseFolders window(chosen);
        DirectoryList *folders = window.Folders();
        QVERIFY(folders->setPath(at(openAt)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Moves the highlight only; the open folder is still openAt when the key arrives.
        folders->setCurrentItem(folders->itemForPath(at(select)));
        QWidget *target = folders;
        if (okFocused)
            target = window.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(folders->path(), at(openAfter));
        QCOMPARE(window.result() == QDialog::Accepted, accepted);
        QCOMPARE(chosen, accepted ? at(openAfter) : QStringLiteral("before"));
    }

    void foldersStartingWithADotAreListed()
    {
        FakePlatform fake;
        // On Unix a leading dot makes a folder hidden, and QDir leaves hidden entries out of a
        // listing unless asked for them.
        QVERIFY(QDir(m_root).mkpath(QStringLiteral("delta/.q3a")));
        QString chosen;
        frmBrowseFolders window(chosen);
        QVERIFY(window.Folders()->setPath(at(QStringLiteral("delta"))));
        QVERIFY(window.Folders()->itemForPath(at(QStringLiteral("delta/.q3a"))));
    }

    // Writes the folder window as a PNG when RP_SCREENSHOT_DIR names a folder.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("RP_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("RP_SCREENSHOT_DIR not set");
        FakePlatform fake;
        // A single fixed drive keeps the picture independent of the drives of the machine it is
        // taken on.
        fake.driveList = {QDir::rootPath()};
        QString chosen;
        frmBrowseFolders window(chosen);
        window.Folders()->setPath(at(QStringLiteral("alpha")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(QDir(dir).filePath(QStringLiteral("frmBrowseFolders.png"))));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestFolderWindow)
#include "tst_folder_window.moc"
