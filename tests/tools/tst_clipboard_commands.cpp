/*
 * Tests cut, copy, paste and select all on two levels: called directly on a lone line edit, and
 * through the main window by its Edit menu and Ctrl keys. The window tests get a new window for
 * each data row, on one directory kept for the whole run. The clipboard belongs to the application
 * and outlives a test, so each test that depends on it sets it before acting. Menu entries and
 * keys work on the focused field, so focus is placed first, and the menu's availability is
 * recomputed only when openEditMenu announces it.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "mainwindow/frmMain.h"
#include "tools/ClipboardCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

// What the clipboard holds before a command: nothing, text, or an image with no text beside it.
enum class Clip { Empty, Text, Picture };

// Puts the clipboard into a known state whatever an earlier row left there. The text counts only
// for Clip::Text and is ignored for the other kinds.
void setClipboard(Clip kind, const QString &text = QString())
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Cleared for each kind; for Clip::Empty this is all there is to do.
    clipboard->clear();
    if (kind == Clip::Text) {
        clipboard->setText(text);
    } else if (kind == Clip::Picture) {
        auto *data = new QMimeData;
        // A new QImage holds undefined pixels, hence the fill.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
        // The clipboard takes ownership of the data, so it is not deleted here.
        clipboard->setMimeData(data);
    }
}

// Gives one position for both states: selectionStart is -1 without a selection, and with one the
// caret may stand at its far end. For "abcdef" with "cd" selected the result is 2, though the
// caret is at 4.
int selStartOf(const QLineEdit &field)
{
    return field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
}

} // namespace

// Needed for Clip columns, whose values QTest keeps as QVariant.
Q_DECLARE_METATYPE(Clip)

class TestClipboardCommands : public QObject {
    Q_OBJECT
private:
    // Made once and shared by all tests, while the window below is new for each row. Declared
    // first, so it is destroyed after the window that was opened on it.
    std::unique_ptr<TestProgramDir> m_dir;
    std::unique_ptr<frmMain> m_window;

    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }
    // Sends the signal a menu gives just before it opens. The availability is worked out as for a
    // real opening, with no popup on the screen to close again.
    void openEditMenu() const { emit named<QMenu>(m_window, QStringLiteral("mnuEdit"))->aboutToShow(); }
    // Leaves the named field focused with the given text and selection. A length of 0 selects
    // nothing and puts the caret at start.
    QLineEdit *focusField(const char *name, const QString &text, int start, int length) const
    {
        QLineEdit *field = named<QLineEdit>(m_window, QString::fromLatin1(name));
        field->setText(text);
        field->setFocus();
        // Comes last, because setText moves the caret to the end and drops any selection.
        field->setSelection(start, length);
        return field;
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        m_dir = std::make_unique<TestProgramDir>();
        m_dir->writeConfig("[Main]\r\n");
    }
    void init()
    {
        // Runs before each data row. The rows of commands use a line edit of their own, so no
        // window is opened for them. The QByteArray makes this a comparison of the text; two char
        // pointers would be compared by address.
        if (QByteArray(QTest::currentTestFunction()) != "commands")
            m_window = m_dir->openWindow(false);
    }
    // Also runs after a failed row, so that no focus, text or menu state reaches the next one. For
    // the rows of commands there is no window, and reset does nothing.
    void cleanup() { m_window.reset(); }

    // The four algorithms on one field: its text, caret and selection, and the clipboard afterwards.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        // With a length of 0, start is the caret. In the same way startAfter is the caret when
        // selectedAfter is empty, as selStartOf reports it.
        QTest::addColumn<int>("length");
        QTest::addColumn<Clip>("clipBefore");
        QTest::addColumn<QString>("clipTextBefore");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("startAfter");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<bool>("clipHasText");
        QTest::addColumn<QString>("clipAfter");

        QTest::newRow("copy, clipboard held text") << "copy"
                                                   << "abcdef" << 2 << 2 << Clip::Text << "zz"
                                                   << "abcdef" << 2 << "cd" << true << "cd";
        QTest::newRow("copy, clipboard empty") << "copy"
                                               << "abcdef" << 2 << 2 << Clip::Empty << ""
                                               << "abcdef" << 2 << "cd" << true << "cd";
        QTest::newRow("copy, clipboard held a picture") << "copy"
                                                        << "abcdef" << 0 << 6 << Clip::Picture << ""
                                                        << "abcdef" << 0 << "abcdef" << true << "abcdef";
        // Nothing selected: what the clipboard holds may be the admin's.
        QTest::newRow("copy of nothing") << "copy"
                                         << "abcdef" << 2 << 0 << Clip::Text << "zz"
                                         << "abcdef" << 2 << "" << true << "zz";
        QTest::newRow("cut of nothing") << "cut"
                                        << "abcdef" << 3 << 0 << Clip::Text << "zz"
                                        << "abcdef" << 3 << "" << true << "zz";
        // Characters 2 and 3, "cd", go to the clipboard. "abef" stays, with the caret where the
        // selection began.
        QTest::newRow("cut in the middle") << "cut"
                                           << "abcdef" << 2 << 2 << Clip::Text << "zz"
                                           << "abef" << 2 << "" << true << "cd";
        QTest::newRow("cut at the end") << "cut"
                                        << "abcdef" << 4 << 2 << Clip::Empty << ""
                                        << "abcd" << 4 << "" << true << "ef";
        // The picture has to give way to the text: the clipboard holds "abc" afterwards and no
        // image.
        QTest::newRow("cut everything") << "cut"
                                        << "abc" << 0 << 3 << Clip::Picture << ""
                                        << "" << 0 << "" << true << "abc";
        // "bcd" at 1 to 3 is replaced by "XY", giving "aXYef". The caret ends behind the pasted
        // text, at 1 + 2 = 3.
        QTest::newRow("paste over a selection") << "paste"
                                                << "abcdef" << 1 << 3 << Clip::Text << "XY"
                                                << "aXYef" << 3 << "" << true << "XY";
        QTest::newRow("paste at the caret") << "paste"
                                            << "abc" << 1 << 0 << Clip::Text << "XY"
                                            << "aXYbc" << 3 << "" << true << "XY";
        QTest::newRow("paste at the end") << "paste"
                                          << "abc" << 3 << 0 << Clip::Text << "XY"
                                          << "abcXY" << 5 << "" << true << "XY";
        // Without text to paste the field keeps its characters but loses its selection, and the
        // caret goes to the selection's start: 2, where setSelection had left it at 5. This is the
        // command called directly; by its key it is not reached in that state, as
        // keysDecideWhenPressed shows.
        QTest::newRow("paste without text collapses the selection") << "paste"
                                                                    << "abcdef" << 2 << 3 << Clip::Picture << ""
                                                                    << "abcdef" << 2 << "" << false << "";
        QTest::newRow("paste from an empty clipboard") << "paste"
                                                       << "abcdef" << 2 << 3 << Clip::Empty << ""
                                                       << "abcdef" << 2 << "" << false << "";
        QTest::newRow("select all") << "selectAll"
                                    << "abc" << 1 << 0 << Clip::Text << "zz"
                                    << "abc" << 0 << "abc" << true << "zz";
        // In an empty field there is nothing to select, so the caret stays at 0 and no selection
        // appears.
        QTest::newRow("select all in an empty field") << "selectAll"
                                                      << "" << 0 << 0 << Clip::Text << "zz"
                                                      << "" << 0 << "" << true << "zz";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(Clip, clipBefore);
        QFETCH(QString, clipTextBefore);
        QFETCH(QString, textAfter);
        QFETCH(int, startAfter);
        QFETCH(QString, selectedAfter);
        QFETCH(bool, clipHasText);
        QFETCH(QString, clipAfter);

        QLineEdit field;
        field.setText(text);
        // The field is never shown or focused: these functions are handed the field they work on
        // and do not look for the focus.
        field.setSelection(start, length);
        setClipboard(clipBefore, clipTextBefore);

        if (command == QLatin1String("copy"))
            ClipboardCommands::copy(&field);
        else if (command == QLatin1String("cut"))
            ClipboardCommands::cut(&field);
        else if (command == QLatin1String("paste"))
            ClipboardCommands::paste(&field);
        else
            ClipboardCommands::selectAll(&field);

        QCOMPARE(field.text(), textAfter);
        // Checked beside the selected text, since a caret in the wrong place would not show there
        // when nothing is selected.
        QCOMPARE(selStartOf(field), startAfter);
        QCOMPARE(field.selectedText(), selectedAfter);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // The pointer may be null when the clipboard has no data, which counts as no text.
        QCOMPARE(data && data->hasText(), clipHasText);
        if (clipHasText)
            QCOMPARE(data->text(), clipAfter);
        // The clipboard is emptied before it receives the text.
        if (command == QLatin1String("copy") || command == QLatin1String("cut"))
            QVERIFY(!data->hasImage());
    }

    void menuAvailability_data()
    {
        QTest::addColumn<QString>("focus"); // a control's name
        QTest::addColumn<int>("selection"); // characters selected in a text box
        QTest::addColumn<Clip>("clip");
        QTest::addColumn<QString>("clipText");
        QTest::addColumn<bool>("cutCopy");
        QTest::addColumn<bool>("paste");
        // Two rules run through the rows: cut and copy need a selection in a focused text box, and
        // paste needs text on the clipboard, whatever has the focus. Select all has no column
        // because it stays available in each row.
        QTest::newRow("text box with selection, text on clipboard")
            << "txtTimeFormat" << 2 << Clip::Text << "x" << true << true;
        QTest::newRow("text box, caret only") << "txtTimeFormat" << 0 << Clip::Text << "x" << false << true;
        QTest::newRow("text box, clipboard empty") << "txtValue" << 3 << Clip::Empty << "" << true << false;
        // Text is present here but has no characters, and that must count as nothing to paste,
        // just like the picture in the next row.
        QTest::newRow("text box, clipboard holds empty text") << "txtValue" << 3 << Clip::Text << "" << true << false;
        QTest::newRow("text box, clipboard holds a picture") << "txtValue" << 3 << Clip::Picture << "" << true << false;
        // Paste stays available although no text box has the focus. That it then does nothing is
        // the matter of commandsLeaveOtherControlsAlone.
        QTest::newRow("button focused") << "cmdSave" << 0 << Clip::Text << "x" << false << true;
        QTest::newRow("button focused, clipboard empty") << "cmdSave" << 0 << Clip::Empty << "" << false << false;
        QTest::newRow("list focused") << "lstLogFiles" << 0 << Clip::Text << "x" << false << true;
    }
    void menuAvailability()
    {
        QFETCH(QString, focus);
        QFETCH(int, selection);
        QFETCH(Clip, clip);
        QFETCH(QString, clipText);
        QFETCH(bool, cutCopy);
        QFETCH(bool, paste);
        // All four are available when the window opens.
        for (const char *name : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditSelectAll"})
            QVERIFY(action(name)->isEnabled());
        // The name decides the setup: a line edit also gets text and a selection, while a button
        // or list only takes the focus. The selection starts at 1, so with a selection of 2 it
        // covers "bc".
        if (m_window->findChild<QLineEdit *>(focus))
            focusField(qPrintable(focus), QStringLiteral("abcdef"), 1, selection);
        else
            named<QWidget>(m_window, focus)->setFocus();
        // Asks the window and not the application, so the answer does not hang on the window being
        // active. A control that refused the focus would make the checks below meaningless.
        QCOMPARE(m_window->focusWidget()->objectName(), focus);
        setClipboard(clip, clipText);
        // Has to follow the focus, selection and clipboard setup: the entries keep their earlier
        // state until the menu announces itself.
        openEditMenu();
        QCOMPARE(action("mnuEditCut")->isEnabled(), cutCopy);
        QCOMPARE(action("mnuEditCopy")->isEnabled(), cutCopy);
        QCOMPARE(action("mnuEditPaste")->isEnabled(), paste);
        QVERIFY(action("mnuEditSelectAll")->isEnabled());
    }

    void commandsLeaveOtherControlsAlone_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *name : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditSelectAll"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void commandsLeaveOtherControlsAlone()
    {
        QFETCH(QString, entry);
        // The field keeps "bcd" selected when the focus leaves it. A command that went for the
        // last used text box would have something to cut or copy and would be caught.
        QLineEdit *field = focusField("txtTimeFormat", QStringLiteral("abcdef"), 1, 3);
        named<QWidget>(m_window, QStringLiteral("cmdSave"))->setFocus();
        setClipboard(Clip::Text, QStringLiteral("keep"));
        m_window->findChild<QAction *>(entry)->trigger();
        QCOMPARE(field->text(), QStringLiteral("abcdef"));
        // Cut and copy must not empty or overwrite the clipboard when they have no field to take
        // from.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
    }

    void menuEntriesWorkOnFocusedField()
    {
        // Focused first and then left, with "unt" still selected. The second focusField call makes
        // txtTimeFormat the one the entries must work on.
        QLineEdit *other = focusField("txtValue", QStringLiteral("untouched"), 0, 3);
        QLineEdit *field = focusField("txtTimeFormat", QStringLiteral("abcdef"), 1, 2);
        // Takes "bc" and leaves the caret at 1, between "a" and "d". The paste below relies on
        // that caret: it restores "abcdef" and ends at 1 + 2 = 3.
        action("mnuEditCut")->trigger();
        QCOMPARE(field->text(), QStringLiteral("adef"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
        action("mnuEditPaste")->trigger();
        QCOMPARE(field->text(), QStringLiteral("abcdef"));
        QCOMPARE(field->cursorPosition(), 3);
        action("mnuEditSelectAll")->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("abcdef"));
        QCOMPARE(other->text(), QStringLiteral("untouched"));
    }

    // Each key decides when pressed, by the Edit menu's rules, and acts once; what
    // the menu computed when last opened (with a caret only and an empty
    // clipboard) neither stops it nor changes.
    void keysDecideWhenPressed_data()
    {
        // Stored as int and turned back into Qt::Key for the key press.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("menuOpenedFirst");
        QTest::addColumn<bool>("selection"); // "bcd" of "abcdef", else the caret after "a"
        QTest::addColumn<QString>("clip");   // empty: no text on the clipboard
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<QString>("clipAfter");
        // Each case runs twice, without and with an earlier opening of the menu, and must end the
        // same. addRow puts the tag into the row's name, since names have to tell the two apart.
        for (const bool stale : {false, true}) {
            const char *tag = stale ? ", menu stale" : "";
            QTest::addRow("Ctrl+X%s", tag) << int(Qt::Key_X) << stale << true << "XY"
                                           << "aef"
                                           << ""
                                           << "bcd";
            QTest::addRow("Ctrl+X, no selection%s", tag) << int(Qt::Key_X) << stale << false << "XY"
                                                         << "abcdef"
                                                         << ""
                                                         << "XY";
            QTest::addRow("Ctrl+C%s", tag) << int(Qt::Key_C) << stale << true << "XY"
                                           << "abcdef"
                                           << "bcd"
                                           << "bcd";
            QTest::addRow("Ctrl+C, no selection%s", tag) << int(Qt::Key_C) << stale << false << "XY"
                                                         << "abcdef"
                                                         << ""
                                                         << "XY";
            QTest::addRow("Ctrl+V%s", tag) << int(Qt::Key_V) << stale << true << "XY"
                                           << "aXYef"
                                           << ""
                                           << "XY";
            // With the caret after "a" and nothing selected, the text goes in between: "aXYbcdef".
            QTest::addRow("Ctrl+V at the caret%s", tag) << int(Qt::Key_V) << stale << false << "XY"
                                                        << "aXYbcdef"
                                                        << ""
                                                        << "XY";
            // The selection survives, unlike in the direct call to paste with no text: by the
            // menu's rule paste is not available here, so the command that would drop the
            // selection does not run.
            QTest::addRow("Ctrl+V, no clipboard text%s", tag) << int(Qt::Key_V) << stale << true << ""
                                                              << "abcdef"
                                                              << "bcd"
                                                              << "";
            QTest::addRow("Ctrl+A%s", tag) << int(Qt::Key_A) << stale << false << "XY"
                                           << "abcdef"
                                           << "abcdef"
                                           << "XY";
        }
    }
    void keysDecideWhenPressed()
    {
        QFETCH(int, key);
        QFETCH(bool, menuOpenedFirst);
        QFETCH(bool, selection);
        QFETCH(QString, clip);
        QFETCH(QString, textAfter);
        QFETCH(QString, selectedAfter);
        QFETCH(QString, clipAfter);
        m_window->show();
        m_window->activateWindow();
        // Key presses reach the menu's shortcuts only in an active window, so the test may not go
        // on before that.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QLineEdit *field = focusField("txtTimeFormat", QStringLiteral("abcdef"), 1, 0);
        // Caret only and an empty clipboard: the menu finds cut, copy and paste all unavailable.
        // The real selection and clipboard are set after this, which makes its finding out of
        // date.
        if (menuOpenedFirst) {
            setClipboard(Clip::Empty);
            openEditMenu();
        }
        // Taken before the selection and clipboard change, and compared after the key: pressing it
        // must not recompute the entries as a side effect.
        const QList<bool> availability = {action("mnuEditCut")->isEnabled(), action("mnuEditCopy")->isEnabled(),
                                          action("mnuEditPaste")->isEnabled()};
        if (selection)
            field->setSelection(1, 3);
        // An empty clip means a clipboard without any text, not one that holds an empty string.
        setClipboard(clip.isEmpty() ? Clip::Empty : Clip::Text, clip);

        QTest::keyClick(field, Qt::Key(key), Qt::ControlModifier);
        // Also shows that the key acted once. If both the menu's shortcut and the line edit's own
        // handling had pasted, the text would be "aXYXYef".
        QCOMPARE(field->text(), textAfter);
        QCOMPARE(field->selectedText(), selectedAfter);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipAfter);
        const QList<bool> availabilityAfter = {action("mnuEditCut")->isEnabled(), action("mnuEditCopy")->isEnabled(),
                                               action("mnuEditPaste")->isEnabled()};
        QCOMPARE(availabilityAfter, availability);
    }

    // Typed text, then Cut or Paste from the menu or by its key: one Ctrl+Z gives
    // back the text as typed, and redo the command's result.
    void undoAfterCutAndPaste_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("textAfter");
        for (const bool byKey : {false, true}) {
            const char *way = byKey ? "key" : "menu";
            // Start and length refer to the typed "abc". Length 0 is a caret, so the next row adds
            // the text at the end, and start 1 with length 1 stands for the "b".
            QTest::addRow("%s: paste over everything", way) << byKey << "paste" << 0 << 3 << "XY";
            QTest::addRow("%s: paste at the caret", way) << byKey << "paste" << 3 << 0 << "abcXY";
            QTest::addRow("%s: paste over the middle", way) << byKey << "paste" << 1 << 1 << "aXYc";
            QTest::addRow("%s: cut the middle", way) << byKey << "cut" << 1 << 1 << "ac";
            QTest::addRow("%s: cut everything", way) << byKey << "cut" << 0 << 3 << "";
        }
    }
    void undoAfterCutAndPaste()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, command);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, textAfter);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Starts empty and types the text, because setText resets the undo history. Typed
        // characters are in it, so there is a state for Ctrl+Z to return to.
        QLineEdit *field = focusField("txtTimeFormat", QString(), 0, 0);
        QTest::keyClicks(field, QStringLiteral("abc"));
        QCOMPARE(field->text(), QStringLiteral("abc"));
        field->setSelection(start, length);
        setClipboard(Clip::Text, QStringLiteral("XY"));

        const bool paste = command == QLatin1String("paste");
        if (byKey) {
            QTest::keyClick(field, paste ? Qt::Key_V : Qt::Key_X, Qt::ControlModifier);
        } else {
            // Lets the entry follow the present selection and clipboard, as it would for a user
            // who opens the menu to reach it.
            openEditMenu();
            action(paste ? "mnuEditPaste" : "mnuEditCut")->trigger();
        }
        QCOMPARE(field->text(), textAfter);
        // A paste leaves the clipboard alone; a cut puts there what was selected, such as "b" for
        // start 1 and length 1.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 paste ? QStringLiteral("XY") : QStringLiteral("abc").mid(start, length));

        // A single undo has to suffice. If a paste over "b" were recorded as a removal and an
        // insertion, one step would stop at "ac" instead of "abc".
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("abc"));
        // The undone command must stay in the history, and one redo must bring its whole result
        // back.
        QVERIFY(field->isRedoAvailable());
        field->redo();
        QCOMPARE(field->text(), textAfter);
    }

    // The two sequences where keys used to act on what the menu had found.
    void keysAfterAStaleMenu_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::newRow("menu opened with an empty clipboard, then Ctrl+V in another box") << "paste";
        QTest::newRow("menu opened without a selection, then Ctrl+C and Ctrl+V") << "copy";
    }
    void keysAfterAStaleMenu()
    {
        QFETCH(QString, sequence);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QLineEdit *first = focusField("txtTimeFormat", QStringLiteral("abcdef"), 1, 0);
        // The text "old" counts only in the copy sequence; for Clip::Empty it is ignored.
        setClipboard(sequence == QLatin1String("paste") ? Clip::Empty : Clip::Text, QStringLiteral("old"));
        // Fixes what the menu knows: in the first sequence there is nothing to paste, in the
        // second nothing to copy. All that follows happens without opening it again.
        openEditMenu();
        if (sequence == QLatin1String("paste")) {
            setClipboard(Clip::Text, QStringLiteral("XY"));
        } else {
            // The selection comes after the menu looked, so Ctrl+C must find "bcd" for itself and
            // replace "old" on the clipboard.
            first->setSelection(1, 3);
            QTest::keyClick(first, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bcd"));
        }
        // Moves the focus to a second box with the caret between "1" and "2", so the pasted text
        // must land there: "1XY2" or "1bcd2".
        QLineEdit *other = focusField("txtPlayersMinTime", QStringLiteral("12"), 1, 0);
        QTest::keyClick(other, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(other->text(), sequence == QLatin1String("paste") ? QStringLiteral("1XY2") : QStringLiteral("1bcd2"));
        // The box that was focused when the menu opened must not receive the paste.
        QCOMPARE(first->text(), QStringLiteral("abcdef"));
    }
};

QTEST_MAIN(TestClipboardCommands)
#include "tst_clipboard_commands.moc"
