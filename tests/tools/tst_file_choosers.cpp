/*
 * Checks the browse buttons of the main window: those that choose a file, and those that choose a
 * folder in frmBrowseFolders. Most tests press a button with a FakePlatform in place, then compare
 * the recorded request and the text left in the button's box; an unanswered request counts as a
 * cancel. Template and image buttons share one dialog that remembers its last file, while the log
 * button has its own. The folder tests script the dialog from inside the handler, and the last
 * test runs a real file dialog, watched by a timer.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "mainwindow/EngineFolders.h"
#include "mainwindow/frmMain.h"
#include "tools/DirectoryList.h"
#include "tools/FileChoosers.h"
#include "tools/OpenDialogControl.h"
#include "tools/frmBrowseFolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestFileChoosers : public QObject {
    Q_OBJECT
private:
    // Shared by the tests of the whole run; folderButtons() makes its own directory instead,
    // because it needs a known tree.
    TestProgramDir m_dir;
    std::unique_ptr<frmMain> m_window;
    // The working directory belongs to the process, so the one found at the start is kept for
    // cleanup() to restore.
    QString m_startDir;

    QLineEdit *box(const QString &name) const { return named<QLineEdit>(m_window, name); }
    void press(const QString &button) const { named<QPushButton>(m_window, button)->click(); }
    // Expected paths go through the same form as the text in the boxes: cleaned, with the
    // platform's separators.
    QString native(const QString &path) const { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

    static void templateButtons()
    {
        // Supplies the rows for both the chosen and the cancelled test, so a new template button
        // added to the pairs is covered by both.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("textBox");
        const char *pairs[][2] = {
            {"cmdBrowse5", "txtCustomRankTemplate"},      {"cmdBrsTemplate", "txtTemplate"},
            {"cmdBrowseMaps", "txtMapTemplate"},          {"cmdBrsGame", "txtGameTemplate"},
            {"cmdBrsGameList", "txtGameListTemplate"},    {"cmdBrowseGameListLoop", "txtGameListLoopTemplate"},
            {"cmdBrowseLastGame", "txtLastGameTemplate"}, {"cmdBrwsPlayers", "txtPLayerTemplate"}};
        for (const auto &pair : pairs)
            QTest::newRow(pair[0]) << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        m_dir.writeConfig("[Main]\r\n");
        m_startDir = QDir::currentPath();
    }
    void init()
    {
        m_window = m_dir.openWindow(false);
        // The custom-ranking browse button is live only while custom ranking is on.
        named<QPushButton>(m_window, QStringLiteral("cmdBrowse5"))->setEnabled(true);
    }
    void cleanup()
    {
        m_window.reset();
        // folderButtons() moves into a temporary folder that is deleted when it ends; later tests
        // must not be left there.
        QDir::setCurrent(m_startDir);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("template") << "Template Files (*.htmlt)|*.htmlt" << QStringList({"Template Files (*.htmlt)"});
        // The space before the bar must not reach the Qt filter, or the entry would end in a stray
        // blank.
        QTest::newRow("log, with the space before the bar")
            << "Log Files (*.log) |*.log|All Files (*.*)|*.*" << QStringList({"Log Files (*.log)", "All Files (*.*)"});
        // A description that names no patterns gets them added in brackets, with the semicolons
        // turned into spaces: *.jpg;*.gif becomes (*.jpg *.gif).
        QTest::newRow("description without patterns")
            << "Pictures|*.jpg;*.gif" << QStringList({"Pictures (*.jpg *.gif)"});
    }
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, entries);
        QCOMPARE(OpenDialogControl::toQtFilters(filter), entries);
    }

    void templateChosen_data() { templateButtons(); }
    void templateChosen()
    {
        QFETCH(QString, button);
        QFETCH(QString, textBox);
        FakePlatform fake;
        const QString chosen = m_dir.file(QStringLiteral("templates/stats.htmlt"));
        // The file need not exist, since the fake returns the path without looking at the disk.
        fake.openFileAnswers << chosen;
        box(textBox)->setText(QStringLiteral("old"));
        press(button);
        QCOMPARE(fake.openFiles.size(), 1);
        const platform::OpenFileRequest &request = fake.openFiles[0].request;
        QCOMPARE(request.title, QString());
        QCOMPARE(request.filters, QStringList({"Template Files (*.htmlt)"}));
        QVERIFY(request.existingOnly);
        // The old text of the box is not passed on as the starting file; a new window's dialog has
        // no file yet.
        QCOMPARE(request.initialFile, QString());
        QCOMPARE(box(textBox)->text(), native(chosen));
    }

    void templateCancelled_data() { templateButtons(); }
    void templateCancelled()
    {
        QFETCH(QString, button);
        QFETCH(QString, textBox);
        FakePlatform fake;
        // No answer is queued, so the press is a cancel. The blanks are there because a cancelled
        // template button still trims its box, unlike the image and log buttons, which leave
        // theirs as typed.
        box(textBox)->setText(QStringLiteral("  stats  "));
        press(button);
        QCOMPARE(fake.openFiles.size(), 1);
        QCOMPARE(box(textBox)->text(), QStringLiteral("stats"));
    }

    void chosenTemplateGoesToListOnAdd()
    {
        FakePlatform fake;
        const QString chosen = m_dir.file(QStringLiteral("stats.htmlt"));
        fake.openFileAnswers << chosen;
        press(QStringLiteral("cmdBrsTemplate"));
        press(QStringLiteral("cmdAddMainTemplate"));
        QListWidget *list = named<QListWidget>(m_window, QStringLiteral("lstTemplates"));
        // The path passes from the box to the list when the add button is pressed, and is expected
        // as the first entry.
        QCOMPARE(list->item(0)->text(), native(chosen));
    }

    void sharedDialogStartsOnLastChoice()
    {
        FakePlatform fake;
        const QString templ = m_dir.file(QStringLiteral("stats.htmlt"));
        const QString image = m_dir.file(QStringLiteral("back.jpg"));
        // One answer for each press, in order: template chosen, image cancelled, image chosen,
        // game template cancelled.
        fake.openFileAnswers << templ << std::nullopt << image << std::nullopt;
        press(QStringLiteral("cmdBrsTemplate"));
        press(QStringLiteral("cmdBkgndImageBrowse")); // cancelled: the dialog keeps its file
        press(QStringLiteral("cmdBkgndImageBrowse"));
        press(QStringLiteral("cmdBrsGame"));
        QCOMPARE(fake.openFiles.size(), 4);
        QCOMPARE(fake.openFiles[0].request.initialFile, QString());
        // The image button opens on the template chosen through another button, which shows that
        // the dialog is shared.
        QCOMPARE(fake.openFiles[1].request.initialFile, native(templ));
        QCOMPARE(fake.openFiles[2].request.initialFile, native(templ));
        // The second image press succeeded, so the remembered file has moved on from the template
        // to the image.
        QCOMPARE(fake.openFiles[3].request.initialFile, native(image));
        QCOMPARE(box(QStringLiteral("txtBkgndImage"))->text(), native(image));
    }

    void backgroundImage_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void backgroundImage()
    {
        QFETCH(bool, confirm);
        FakePlatform fake;
        const QString image = m_dir.file(QStringLiteral("images/back.jpg"));
        // Without an answer in the queue the request is cancelled, so both rows can share the rest
        // of the test.
        if (confirm)
            fake.openFileAnswers << image;
        box(QStringLiteral("txtBkgndImage"))->setText(QStringLiteral("  old.jpg "));
        press(QStringLiteral("cmdBkgndImageBrowse"));
        QCOMPARE(fake.openFiles.size(), 1);
        const platform::OpenFileRequest &request = fake.openFiles[0].request;
        QCOMPARE(request.title, QString());
        QCOMPARE(request.filters, QStringList({"JPEG Files (*.jpg)", "GIF Files (*.gif)", "All Files (*.*)"}));
        QVERIFY(request.existingOnly);
        // A cancel must leave the blanks around the old name as they were.
        QCOMPARE(box(QStringLiteral("txtBkgndImage"))->text(), confirm ? native(image) : QStringLiteral("  old.jpg "));
    }

    void logFile()
    {
        FakePlatform fake;
        const QString first = m_dir.file(QStringLiteral("logs/games.log"));
        // The first press chooses a file and the second is cancelled.
        fake.openFileAnswers << first << std::nullopt;
        box(QStringLiteral("txtLogFilePath"))->setText(QStringLiteral(" typed "));
        press(QStringLiteral("cmdLogFileBrowse"));
        QCOMPARE(box(QStringLiteral("txtLogFilePath"))->text(), native(first));
        // Overwritten so that the second press can tell an untouched box from one filled again
        // with the remembered file.
        box(QStringLiteral("txtLogFilePath"))->setText(QStringLiteral(" typed "));
        press(QStringLiteral("cmdLogFileBrowse"));
        QCOMPARE(box(QStringLiteral("txtLogFilePath"))->text(), QStringLiteral(" typed "));
        // A template choice in between does not move the log dialog.
        fake.openFileAnswers << m_dir.file(QStringLiteral("stats.htmlt")) << std::nullopt;
        press(QStringLiteral("cmdBrsTemplate"));
        press(QStringLiteral("cmdLogFileBrowse"));

        QCOMPARE(fake.openFiles.size(), 4);
        // Request 2 came from the template button, so it is left out of the checks on the log
        // dialog.
        for (int i : {0, 1, 3}) {
            const platform::OpenFileRequest &request = fake.openFiles[i].request;
            QCOMPARE(request.title, QStringLiteral("Select Quake 3 Arena Log File"));
            QCOMPARE(request.filters, QStringList({"Log Files (*.log)", "All Files (*.*)"}));
            QVERIFY(request.existingOnly);
        }
        QCOMPARE(fake.openFiles[0].request.initialFile, QString());
        QCOMPARE(fake.openFiles[1].request.initialFile, native(first));
        // Neither the cancel in request 1 nor the template chosen in request 2 has replaced the
        // log file remembered from request 0.
        QCOMPARE(fake.openFiles[3].request.initialFile, native(first));
    }

    void folderButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("textBox");
        QTest::addColumn<QString>("before");  // "@" stands for the tree's root
        QTest::addColumn<QString>("action");  // "ok", "open <child> ok", "cancel", "close"
        QTest::addColumn<QString>("shownAt"); // where the list opened, "@" as above
        QTest::addColumn<QString>("after");
        QTest::newRow("relative, OK") << "cmdBrowse3"
                                      << "txtDestPath"
                                      << "./output"
                                      << "ok"
                                      << "@/output"
                                      << "@/output";
        // The child is opened by a double click before OK, so the list starts at the root but the
        // box ends at the child.
        QTest::newRow("absolute, open a child, OK") << "cmdBrowse2"
                                                    << "txtSrcPath"
                                                    << "@"
                                                    << "open output ok"
                                                    << "@"
                                                    << "@/output";
        // A cancel must bring back the text exactly as typed, not the absolute path it was
        // resolved to.
        QTest::newRow("relative, Cancel") << "cmdBrowse3"
                                          << "txtDestPath"
                                          << "./output"
                                          << "cancel"
                                          << "@/output"
                                          << "./output";
        QTest::newRow("closed") << "cmdBrowse2"
                                << "txtSrcPath"
                                << "@/output"
                                << "close"
                                << "@/output"
                                << "@/output";
        // A folder that cannot be found makes the list open at the program directory, yet a cancel
        // still keeps the bad path in the box.
        QTest::newRow("missing, Cancel") << "cmdBrowse4"
                                         << "txtDbPath"
                                         << "no/such/dir"
                                         << "cancel"
                                         << "@"
                                         << "no/such/dir";
        // OK accepts the folder on show, so the fallback replaces the missing path.
        QTest::newRow("missing, OK") << "cmdBrowse4"
                                     << "txtDbPath"
                                     << "no/such/dir"
                                     << "ok"
                                     << "@"
                                     << "@";
        QTest::newRow("empty, OK") << "cmdBrowse4"
                                   << "txtDbPath"
                                   << ""
                                   << "ok"
                                   << "@"
                                   << "@";
        // An empty box is also shown as the program directory, but cancelling must not fill it in.
        QTest::newRow("empty, Cancel") << "cmdBrowse4"
                                       << "txtDbPath"
                                       << ""
                                       << "cancel"
                                       << "@"
                                       << "";
    }
    void folderButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, textBox);
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, shownAt);
        QFETCH(QString, after);
        // "@" is the program directory; the current folder is elsewhere and has an
        // "output" of its own, which relative paths must not reach.
        const TestProgramDir program;
        program.writeConfig("[Main]\r\n");
        // Replaces the window from init(), which was opened on the shared directory.
        m_window = program.openWindow(false);
        const QString root = QDir::cleanPath(QDir(program.path()).absolutePath());
        QVERIFY(QDir(root).mkpath(QStringLiteral("output")));
        QTemporaryDir elsewhere;
        QVERIFY(QDir(elsewhere.path()).mkpath(QStringLiteral("output")));
        // If a relative path were resolved against the working directory, "./output" would find
        // the folder here and openedAt would differ from the expected one.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        // Takes its text by value because replace() edits it in place. "@/output" becomes the root
        // followed by /output in native form, while text such as "./output" comes back unchanged.
        auto expand = [&](QString text) {
            return text.startsWith(QLatin1Char('@')) ? native(text.replace(0, 1, root)) : text;
        };

        FakePlatform fake;
        QString openedAt;
        bool modal = false;
        fake.dialogHandler = [&](QDialog *dialog) {
            auto *window = qobject_cast<frmBrowseFolders *>(dialog);
            // Another kind of dialog is turned away and modal stays false, so the test fails
            // below. The int() keeps both returns of the lambda the same type, which its deduced
            // return type requires.
            if (!window)
                return int(QDialog::Rejected);
            modal = window->isModal();
            // Read before any step runs, since opening a child would move the list.
            openedAt = window->Folders()->path();
            window->show();
            const QStringList steps = action.split(QLatin1Char(' '));
            for (int i = 0; i < steps.size(); ++i) {
                if (steps[i] == QLatin1String("open")) {
                    // The word after "open" is the child's name, and ++i consumes it: "open output
                    // ok" runs as two steps, a double click on output and then OK.
                    QTreeWidgetItem *item = window->Folders()->itemForPath(root + QLatin1Char('/') + steps[++i]);
                    // The signal is emitted directly, so the step does not depend on where the
                    // item is drawn.
                    emit window->Folders()->itemDoubleClicked(item, 0);
                } else if (steps[i] == QLatin1String("ok")) {
                    window->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                } else if (steps[i] == QLatin1String("cancel")) {
                    window->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                } else {
                    // Reached for "close", which shuts the window without pressing either button.
                    window->close();
                }
            }
            return window->result();
        };
        box(textBox)->setText(expand(before));
        press(button);
        QCOMPARE(fake.dialogs.size(), 1);
        QVERIFY(modal);
        QCOMPARE(openedAt, expand(shownAt));
        QCOMPARE(box(textBox)->text(), expand(after));
        // The window is a member and would outlive the local program directory, so it is closed
        // while that folder still exists.
        m_window.reset();
    }

    void theDialogsStartAtTheProgramDirectory()
    {
        FakePlatform fake;
        press(QStringLiteral("cmdBrsTemplate"));
        press(QStringLiteral("cmdLogFileBrowse"));
        QCOMPARE(fake.openFiles.size(), 2);
        for (const FakePlatform::OpenFileCall &call : std::as_const(fake.openFiles)) {
            // With no file remembered, the folder is what decides where the dialog opens.
            QCOMPARE(call.request.initialFile, QString());
            QCOMPARE(call.request.initialFolder, m_dir.path());
        }
    }

    void theDialogsFollowAnotherEngineFolder()
    {
        FakePlatform fake;
        TestProgramDir other;
        other.writeConfig("[Main]\r\n");
        // Switches the open window to a second directory; the dialogs must take their folder at
        // the time of the press, not the one in force when the window was created.
        QVERIFY(m_window->engineFolders()->openFolder(other.path()));
        press(QStringLiteral("cmdBrsTemplate"));
        press(QStringLiteral("cmdLogFileBrowse"));
        QCOMPARE(fake.openFiles.size(), 2);
        for (const FakePlatform::OpenFileCall &call : std::as_const(fake.openFiles))
            QCOMPARE(call.request.initialFolder, QDir::cleanPath(other.path()));
    }

    static void fileButtons()
    {
        QTest::addColumn<QString>("button");
        for (const char *button : {"cmdLogFileBrowse", "cmdBrsTemplate", "cmdBkgndImageBrowse"})
            QTest::newRow(button) << QString::fromLatin1(button);
    }

    void theDialogsAskForHiddenFolders_data() { fileButtons(); }
    void theDialogsAskForHiddenFolders()
    {
        QFETCH(QString, button);
        FakePlatform fake;
        press(button);
        // Pressed twice so that a later use of the dialog is checked as well as the first.
        press(button);
        QCOMPARE(fake.openFiles.size(), 2);
        for (const FakePlatform::OpenFileCall &call : std::as_const(fake.openFiles))
            QVERIFY(call.request.showHidden);
    }

    // The desktop's own dialog, on a program directory holding a hidden ".q3a".
    void theDialogsListHiddenFolders_data() { fileButtons(); }
    void theDialogsListHiddenFolders()
    {
        QFETCH(QString, button);
        // The directory is shared between the rows, so these folders may already be there;
        // mkpath() returns true in that case too.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral(".q3a/baseq3")));
        m_dir.writeFile(QStringLiteral(".q3a/baseq3/games.log"), "0:00 InitGame:\n");
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("maps")));

        QStringList listed;
        bool sawDialog = false;
        QElapsedTimer waited;
        waited.start();
        QTimer look;
        look.setInterval(20);
        // press() does not return while the modal dialog is open, so the checks cannot simply
        // follow it. The timer fires inside the dialog's own event loop, looks at the listing
        // every 20 ms and finally closes the dialog.
        connect(&look, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                // Gives up after a minute without a file dialog, so the timer does not keep
                // running.
                if (waited.elapsed() > 60000)
                    look.stop();
                return;
            }
            sawDialog = true;
            if (const auto *model = dialog->findChild<QFileSystemModel *>()) {
                const QModelIndex folder = model->index(dialog->directory().absolutePath());
                // The list is rebuilt on each tick, because rows keep arriving and keeping the old
                // ones would repeat names.
                listed.clear();
                for (int row = 0; row < model->rowCount(folder); ++row)
                    listed << model->index(row, 0, folder).data().toString();
            }
            // Folders come in as the model reads them; wait for the hidden one a while.
            if (listed.contains(QStringLiteral(".q3a")) || waited.elapsed() > 60000) {
                look.stop();
                // Also reached after a minute without the hidden folder: the dialog must be closed
                // then too, or press() would never return and the test would hang instead of
                // failing.
                dialog->reject();
            }
        });
        look.start();
        press(button);
        QVERIFY(sawDialog);
        // An ordinary folder serves as the control: if maps is absent, the listing itself failed
        // and the result says nothing about hidden folders.
        QVERIFY2(listed.contains(QStringLiteral("maps")), qPrintable(listed.join(QLatin1Char(','))));
        QVERIFY2(listed.contains(QStringLiteral(".q3a")), qPrintable(listed.join(QLatin1Char(','))));
    }
};

QTEST_MAIN(TestFileChoosers)
#include "tst_file_choosers.moc"
