// The Changes dialog shows, before anything is written, what Save would change
// and what another program changed: key by key and as the exact text.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "tools/ChangesDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Holds a key for each kind of edit below: players_min_kills, use_db, the log list, text_color and
// clan. The comment line, beta_feature and the CR LF ends are there to be carried through a save
// unharmed.
const QByteArray Fixture = "; our server\r\n"
                           "[Main]\r\n"
                           "players_min_kills=5\r\n"
                           "src_path=C:\\Games\\quake3\r\n"
                           "use_db=0\r\n"
                           "beta_feature=on\r\n"
                           "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n"
                           "[HTML]\r\ntext_color=#FFFF00\r\n"
                           "[USER VARS]\r\nclan=Keel's\r\n";

// The kinds of control an unsaved edit can come from; edit() turns each into one change in the
// window.
enum class Edit { TextBox, CheckBox, List, ColorButton, UserVariable };

// What one dialog showed.
struct Shown {
    // Copied out while the dialog is open, so the tests can compare it after the command has
    // returned.
    QString title;
    QString summary;
    QStringList headings;
    QList<QStringList> rows;
    // True only when the "no changes" widget is not hidden and the table is; either one alone does
    // not count.
    bool noChangesShown = false;
    QString text;
};

// The changed lines of a unified diff, without its header lines.
QStringList changedLines(const QString &diff)
{
    QStringList lines;
    // For "--- a", "+++ b", "@@ -1 +1 @@", "-x=1", "+x=2" this keeps the last two. Context lines
    // start with a space and hunk headers with @@, so they fall out by themselves.
    for (const QString &line : diff.split(u'\n'))
        if ((line.startsWith(u'+') || line.startsWith(u'-')) && !line.startsWith(QLatin1String("+++"))
            && !line.startsWith(QLatin1String("---")))
            lines << line;
    return lines;
}

} // namespace

// Lets an Edit travel through the QVariant behind addColumn and QFETCH.
Q_DECLARE_METATYPE(Edit)

class TestChangesDialog : public QObject {
    Q_OBJECT
private:
    FakePlatform fake;
    // One entry for each Changes dialog opened in the current test, in order of opening.
    QList<Shown> shown;

    // Makes one change and saves nothing. Each case fits a row of showsWhatSaveWouldWrite_data, so
    // a value changed here has to change there too.
    void edit(frmMain &w, Edit what)
    {
        switch (what) {
        case Edit::TextBox: {
            auto *box = named<QLineEdit>(&w, "txtPlayersMinKills");
            // Selected first, so that the typing replaces the 5 and gives 999 instead of adding to
            // it.
            box->selectAll();
            QTest::keyClicks(box, "999");
            break;
        }
        case Edit::CheckBox:
            QTest::mouseClick(named<QCheckBox>(&w, "ckUseDatabase"), Qt::LeftButton);
            break;
        case Edit::List:
            named<QListWidget>(&w, "lstLogFiles")->addItem("more.log");
            break;
        case Edit::ColorButton:
            // The answer has to be queued before the click that asks for a colour. Blue is the
            // #0000FF of the expected row.
            fake.colorAnswers << QColor(Qt::blue);
            QTest::mouseClick(named<QPushButton>(&w, "cmdTextColor"), Qt::LeftButton);
            break;
        case Edit::UserVariable:
            // Column 1 holds the value; row 0 is clan, the only user variable in the fixture.
            named<QTreeWidget>(&w, "lvwUserVars")->topLevelItem(0)->setText(1, "Visor's");
            break;
        }
    }

    // A window on the file as its own save writes it, so that only the edit differs.
    std::unique_ptr<frmMain> savedWindow(const TestProgramDir &dir, const QByteArray &bytes)
    {
        dir.writeConfig(bytes);
        auto w = dir.openWindow();
        // The program's own save can add keys and rewrite values that the given bytes lack.
        // Without this step those differences would appear in the dialog beside the edit.
        if (!w->settingsIo()->saveSettings())
            qFatal("the first save failed");
        return w;
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
        // Stands in for the user at each dialog: it reads what a Changes dialog shows, keeps it in
        // shown and answers Rejected. It is installed once and serves all tests.
        fake.dialogHandler = [this](QDialog *dialog) {
            auto *changes = qobject_cast<ChangesDialog *>(dialog);
            // Another dialog is turned away without a record, so shown.size() counts Changes
            // dialogs alone.
            if (!changes)
                return int(QDialog::Rejected);
            Shown seen;
            seen.title = changes->windowTitle();
            seen.summary = changes->findChild<QLabel *>(QStringLiteral("lblChangesSummary"))->text();
            QTreeWidget *table = changes->keyTable();
            for (int column = 0; column < table->columnCount(); ++column)
                seen.headings << table->headerItem()->text(column);
            // Rows are taken in the table's own order, which the tests compare as well as the
            // contents.
            for (int i = 0; i < table->topLevelItemCount(); ++i) {
                QStringList row;
                for (int column = 0; column < table->columnCount(); ++column)
                    row << table->topLevelItem(i)->text(column);
                seen.rows << row;
            }
            // isHidden tells whether the widget itself was hidden. isVisible would also be false
            // whenever the dialog around it is not on screen, and could not tell the two apart.
            seen.noChangesShown = !changes->noChanges()->isHidden() && table->isHidden();
            seen.text = changes->textDiff()->toPlainText();
            shown << seen;
            return int(QDialog::Rejected);
        };
    }
    void init()
    {
        // The handler keeps adding to the same list, while each test counts its dialogs from 0.
        shown.clear();
        fake.choiceAnswers.clear();
        fake.choiceBoxes.clear();
    }

    void showsWhatSaveWouldWrite_data()
    {
        // In rows, each entry is section, key, value on disk and value after the save; lines holds
        // the same change as the text diff shows it.
        QTest::addColumn<Edit>("what");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("text box") << Edit::TextBox << QList<QStringList>{{"Main", "players_min_kills", "5", "999"}}
                                  << QStringList{"-players_min_kills=5", "+players_min_kills=999"};
        QTest::newRow("check box") << Edit::CheckBox << QList<QStringList>{{"Main", "use_db", "0", "1"}}
                                   << QStringList{"-use_db=0", "+use_db=1"};
        // One added log touches three keys: the count goes from 1 to 2, and the new entry gets a
        // path and a type under index 1, as indexes start at 0. A key the file lacks shows a
        // placeholder where its old value would be.
        QTest::newRow("list entry") << Edit::List
                                    << QList<QStringList>{{"Logs", "number_of_logs", "1", "2"},
                                                          {"Logs", "logpath1", "(not in the file)", "more.log"},
                                                          {"Logs", "logtype1", "(not in the file)", "1000"}}
                                    << QStringList{"-number_of_logs=1", "+number_of_logs=2", "+logpath1=more.log",
                                                   "+logtype1=1000"};
        QTest::newRow("colour button") << Edit::ColorButton
                                       << QList<QStringList>{{"HTML", "text_color", "#FFFF00", "#0000FF"}}
                                       << QStringList{"-text_color=#FFFF00", "+text_color=#0000FF"};
        QTest::newRow("user variable") << Edit::UserVariable
                                       << QList<QStringList>{{"USER VARS", "clan", "Keel's", "Visor's"}}
                                       << QStringList{"-clan=Keel's", "+clan=Visor's"};
    }
    void showsWhatSaveWouldWrite()
    {
        QFETCH(Edit, what);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, lines);
        TestProgramDir dir;
        auto w = savedWindow(dir, Fixture);
        // Taken before the dialog is opened, to prove at the end that looking wrote nothing.
        const QByteArray onDisk = dir.readConfig();

        // The first look comes before the edit: right after a save there must be nothing to show.
        // The dialog after the edit is therefore shown[1].
        named<QAction>(w, "mnuFileChanges")->trigger();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].noChangesShown);
        QCOMPARE(shown[0].text, QStringLiteral("No changes."));

        edit(*w, what);
        QCOMPARE(named<QAction>(w, "mnuFileChanges")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        named<QAction>(w, "mnuFileChanges")->trigger();
        QCOMPARE(shown.size(), 2);
        const Shown &seen = shown[1];
        QCOMPARE(seen.title, QStringLiteral("Changes"));
        QVERIFY2(seen.summary.contains(QDir::toNativeSeparators(dir.configPath())), qPrintable(seen.summary));
        QCOMPARE(seen.headings, (QStringList{"Section", "Key", "On Disk", "After Save"}));
        QCOMPARE(seen.rows, rows);
        QVERIFY(!seen.noChangesShown);
        // The file headers and the first hunk must open the text, so no encoding line may come
        // before them here.
        QVERIFY2(seen.text.startsWith("--- scorekeep.cfg (on disk)\n+++ scorekeep.cfg (after save)\n@@ "),
                 qPrintable(seen.text));
        QCOMPARE(changedLines(seen.text), lines);
        // The unknown key stays, and looking changed nothing.
        QVERIFY(!seen.text.contains("beta_feature=on\n-") && !changedLines(seen.text).join('\n').contains("beta"));
        QCOMPARE(dir.readConfig(), onDisk);
        QCoreApplication::processEvents(); // the mark follows on the next turn
        QVERIFY(w->isWindowModified());
    }

    void windowsCodePageFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("encodingLine");
        // U+00E9 exists in Windows-1252, so the file can keep its encoding and no extra line is
        // expected. U+0142 does not, so the save has to move the whole file to UTF-8, and the diff
        // says so first.
        QTest::newRow("stays in the code page") << QStringLiteral("\u00E9t\u00E9") << QString();
        QTest::newRow("forces UTF-8") << QStringLiteral("\u0142")
                                      << QStringLiteral("Encoding: Windows-1252 -> UTF-8\n");
    }
    void windowsCodePageFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, encodingLine);
        TestProgramDir dir;
        // The byte FC is u with diaeresis in Windows-1252 and is not valid UTF-8, which marks the
        // file as a code page one. The escape ends by itself at the l, which is no hex digit.
        auto w = savedWindow(dir, "[Main]\r\nsrc_path=C:\\Spiele\\M\xFCller\r\n");
        // The first save must have kept the code page; otherwise a change to UTF-8 could not show
        // up later.
        QVERIFY(dir.readConfig().contains("M\xFCller"));
        named<QLineEdit>(w, "txtCustomRankTemplate")->setText(typed);
        named<QAction>(w, "mnuFileChanges")->trigger();
        QCOMPARE(shown.size(), 1);
        // The old value is empty rather than "(not in the file)": the first save has already
        // written the key without a value.
        QCOMPARE(shown[0].rows, (QList<QStringList>{{"Main", "cust_rank_template", "", typed}}));
        // With an empty encodingLine this demands that the text starts with the file header
        // itself.
        QVERIFY2(shown[0].text.startsWith(encodingLine + "--- "), qPrintable(shown[0].text));
        QCOMPARE(changedLines(shown[0].text), (QStringList{"-cust_rank_template=", "+cust_rank_template=" + typed}));
        // The code page's characters read as themselves, whatever the save writes.
        QVERIFY2(shown[0].text.contains(" src_path=C:/Spiele/M\u00FCller\n"), qPrintable(shown[0].text));
    }

    void unsavedChangesBoxShowsThemAndAsksAgain()
    {
        TestProgramDir dir;
        auto w = savedWindow(dir, Fixture);
        const QByteArray onDisk = dir.readConfig();
        edit(*w, Edit::TextBox);
        fake.choiceAnswers << 3 << 2; // Show Changes..., then Cancel
        // False because the second answer cancels. The first answer only opens the dialog and
        // leads back to the same question, hence two boxes and one dialog.
        QVERIFY(!w->settingsIo()->settleUnsavedEdits());
        QCOMPARE(fake.choiceBoxes.size(), 2);
        QCOMPARE(fake.choiceBoxes[1].title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].rows, (QList<QStringList>{{"Main", "players_min_kills", "5", "999"}}));
        QCOMPARE(dir.readConfig(), onDisk);
    }

    // The question about another program's write shows that program's edit:
    // the file now against what this window last loaded or saved.
    void changedOnDiskShowsTheOtherProgramsEdit_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("lines");
        // The saved file already has min_kills with an empty value, so its old side is empty,
        // while note is really absent. The new [Extra] heading is a line in the text diff but no
        // key, so it has no row.
        QTest::newRow("a value and an unknown key")
            << QList<QStringList>{{"Main", "use_db", "0", "1"},
                                  {"Main", "beta_feature", "on", "(not in the file)"},
                                  {"Game", "min_kills", "", "3"},
                                  {"Extra", "note", "(not in the file)", "hi"}}
            << QStringList{
                   "-beta_feature=on", "-use_db=0", "+use_db=1", "-min_kills=", "+min_kills=3", "+[Extra]", "+note=hi"};
        // Empty rows also tell the test to change the line ends and nothing else.
        QTest::newRow("CR LF to LF") << QList<QStringList>{} << QStringList{};
    }
    void changedOnDiskShowsTheOtherProgramsEdit()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, lines);
        TestProgramDir dir;
        auto w = savedWindow(dir, Fixture);
        // Read after the window's save, so it equals what the window takes as last saved.
        const QByteArray ours = dir.readConfig();
        QByteArray theirs = ours;
        const bool lineEndsOnly = rows.isEmpty();
        if (lineEndsOnly) {
            theirs.replace("\r\n", "\n");
        } else {
            theirs.replace("use_db=0", "use_db=1").replace("beta_feature=on\r\n", "");
            // The line breaks on both sides tie the match to a whole line: it finds min_kills with
            // no value, and not the end of players_min_kills.
            theirs.replace("\r\nmin_kills=\r\n", "\r\nmin_kills=3\r\n");
            theirs += "[Extra]\r\nnote=hi\r\n";
        }
        // Written behind the window's back, after its last save and before its next one; that
        // order is what makes saveSettings ask.
        dir.writeConfig(theirs);
        // An edit of the window's own, with a value that can be told apart: 999 must not turn up
        // in the other program's changes.
        edit(*w, Edit::TextBox);
        fake.choiceAnswers << 3 << 2; // Show Changes..., then Cancel
        QVERIFY(!w->settingsIo()->saveSettings());
        QCOMPARE(fake.choiceBoxes.size(), 2);
        // Looking at the changes must not use up a choice: the second question offers the same
        // ones as the first.
        QCOMPARE(fake.choiceBoxes[1].choices, fake.choiceBoxes[0].choices);
        QCOMPARE(shown.size(), 1);
        const Shown &seen = shown[0];
        QCOMPARE(seen.headings, (QStringList{"Section", "Key", "Loaded or Saved", "On Disk"}));
        QCOMPARE(seen.rows, rows);
        // Line ends alone change no key, so the table gives way to the notice while the text diff
        // still has lines to show.
        QCOMPARE(seen.noChangesShown, lineEndsOnly);
        if (lineEndsOnly) {
            // Every line differs in its end alone: the ends are drawn.
            QVERIFY2(seen.text.contains("\n-[Main]\u240D\u240A\n"), qPrintable(seen.text));
            QVERIFY2(seen.text.contains("\n+[Main]\u240A\n"), qPrintable(seen.text));
        } else {
            QCOMPARE(changedLines(seen.text), lines);
        }
        // This window's edit is no part of it, and nothing was written.
        QVERIFY(!seen.text.contains("999"));
        // The cancelled save must leave the other program's bytes exactly as they were, with its
        // line ends.
        QCOMPARE(dir.readConfig(), theirs);
    }
};

QTEST_MAIN(TestChangesDialog)
#include "tst_changes_dialog.moc"
