// The desktop's folder dialog for an engine folder, the real one: Quake 3 keeps
// its data in a hidden folder, so the dialog and its completer list those too.

#include "platform/DesktopPlatform.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Counts and reads the rows below the view's root index. Qt's file model holds the whole file
// system tree, so rows without that parent would be those of its top level, not of the folder
// shown.
QStringList listed(const QListView *view)
{
    QStringList names;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

} // namespace

class TestFolderDialog : public QObject {
    Q_OBJECT
private slots:
    void hiddenFoldersAreListed()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char *name : {".q3a", "games"})
            QVERIFY(QDir(home.path()).mkdir(QString::fromLatin1(name)));

        QStringList names;
        QStringList completions;
        // Queued before chooseFolder() blocks, so it runs inside the dialog's own event loop. It
        // may fill the local lists by reference because chooseFolder() returns only once the
        // dialog has ended.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // "listView" and "fileNameEdit" are object names inside Qt's own file dialog; a native
            // dialog would have no such children to find.
            auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
            QVERIFY(view);
            // The folder is read in the background.
            QTRY_VERIFY(listed(view).contains(QStringLiteral("games")));
            names = listed(view);
            auto *typed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(typed && typed->completer());
            QTest::keyClicks(typed, QStringLiteral(".q"));
            QCompleter *completer = typed->completer();
            QTRY_VERIFY(completer->completionCount() > 0);
            // setCurrentRow() returns false past the last completion, which ends the loop.
            for (int i = 0; completer->setCurrentRow(i); ++i)
                completions << completer->currentCompletion();
            // Ends the modal loop; a rejected dialog is why chooseFolder() is expected to give
            // nullopt below.
            dialog->reject();
        });
        platform::DesktopPlatform desktop;
        QCOMPARE(desktop.chooseFolder(nullptr, QStringLiteral("Open Engine Folder"), home.path()), std::nullopt);
        QVERIFY2(names.contains(QStringLiteral(".q3a")), qPrintable(names.join(QLatin1Char(' '))));
        QVERIFY2(completions.contains(QStringLiteral(".q3a")), qPrintable(completions.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestFolderDialog)
#include "tst_folder_dialog.moc"
