/*
 * Drives the colour buttons of the main window and the preview dialog that shows their colours
 * together. Each test gets a new window whose buttons init() sets to different greys, and a
 * FakePlatform that hands out queued colour answers and passes dialogs to a handler. Colour
 * numbers keep red in the lowest byte and blue in the highest, so QColor(255, 0, 0) is 0x0000FF
 * here, while the settings file has it as #FF0000. Tests of the preview go through preview(),
 * which copies what the dialog shows into a PreviewState, so the checks can run after the dialog
 * has closed.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "controls/ColorButton.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "platform/Twips.h"
#include "tools/frmColorPreview.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// The preview's colours and captions as read from its controls while it is shown.
struct PreviewState {
    QString title;
    bool modal = false;
    // Keyed by object name. A control that the dialog lacks is stored as -1, because reading an
    // absent key from a const QHash gives 0, which is black and would pass for a real colour.
    QHash<QString, int> back;
    QHash<QString, int> fore;
    QHash<QString, QString> captions;
    // Positions are relative to the parent widget. A missing control leaves a null QRect, which
    // isValid() rejects.
    QHash<QString, QRect> geometry;
};

// For these names preview() records text colour and caption besides background and geometry; the
// other controls it reads have only the last two.
const char *const previewLabels[] = {"lblText",        "lblLink",    "lblALink",   "lblVLink",
                                     "lblTableHeader", "lblcolumn1", "lblcolumn2", "lblcolumn3"};

} // namespace

class TestColorPickers : public QObject {
    Q_OBJECT
private:
    // Lasts for the whole run, so settings saved by one test are still on disk when init() opens
    // the window for the next. It is declared before m_window so that the window is destroyed
    // first.
    TestProgramDir m_dir;
    std::unique_ptr<frmMain> m_window;

    ColorButton *button(const QString &name) const { return named<ColorButton>(m_window, name); }

    // The search is recursive, so buttons nested inside tabs and frames are found as well.
    QList<ColorButton *> allColorButtons() const { return m_window->findChildren<ColorButton *>(); }

    // Opens the preview from a button and records what it shows, then closes it by Close.
    PreviewState preview(FakePlatform &fake, const QString &from) const
    {
        PreviewState state;
        // The handler runs while the click further down is still in progress. Everything must be
        // read here, as the dialog may no longer exist once that click returns.
        fake.dialogHandler = [&state](QDialog *dialog) {
            state.title = dialog->windowTitle();
            state.modal = dialog->isModal();
            const QString names[] = {"picBack", "Line1", "Line2", "cdClose"};
            for (const QString &name : names) {
                QWidget *w = dialog->findChild<QWidget *>(name);
                state.back[name] = w ? frmColorPreview::backColor(w) : -1;
                state.geometry[name] = w ? w->geometry() : QRect();
            }
            for (const char *raw : previewLabels) {
                const QString name = QString::fromLatin1(raw);
                auto *label = dialog->findChild<QLabel *>(name);
                state.back[name] = label ? frmColorPreview::backColor(label) : -1;
                state.fore[name] = label ? frmColorPreview::foreColor(label) : -1;
                state.captions[name] = label ? label->text() : QStringLiteral("<missing>");
                state.geometry[name] = label ? label->geometry() : QRect();
            }
            dialog->show();
            // Pressing the dialog's own button before returning makes result() the outcome of its
            // real close path instead of a value invented by the test.
            dialog->findChild<QPushButton *>(QStringLiteral("cdClose"))->click();
            return dialog->result();
        };
        named<QPushButton>(m_window, from)->click();
        // The handler refers to the local state, so it must not stay installed after this method
        // returns.
        fake.dialogHandler = nullptr;
        return state;
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        m_dir.writeConfig("[Main]\r\n");
    }
    void init()
    {
        m_window = m_dir.openWindow(false);
        // Every colour button a different colour, so a change to the wrong one shows.
        int n = 1;
        // The first button gets 0x010101, the second 0x020202 and so on. Being greys, they never
        // equal the pure red, green or blue that the tests choose.
        for (ColorButton *b : allColorButtons())
            b->setColorNumber(0x010101 * n++);
    }
    void cleanup() { m_window.reset(); }

    void pick_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"cmdTextColor", "cmdLinkColor", "cmdVLinkColor", "cmdALinkColor", "cmdBGColor"})
            QTest::newRow(name) << QString::fromLatin1(name);
        // The row label shows the index in brackets, but the lookup needs the object name: row
        // cmdNameColor(3) presses cmdNameColor_3.
        for (int i = 0; i <= 9; ++i)
            QTest::newRow(qPrintable(QStringLiteral("cmdNameColor(%1)").arg(i)))
                << QStringLiteral("cmdNameColor_%1").arg(i);
        for (int i = 0; i <= 2; ++i)
            QTest::newRow(qPrintable(QStringLiteral("cmdColumnColor(%1)").arg(i)))
                << QStringLiteral("cmdColumnColor_%1").arg(i);
    }
    void pick()
    {
        QFETCH(QString, name);
        FakePlatform fake;
        QHash<QString, int> before;
        // Taken before the click, so that the button pressed can be checked against its old colour
        // and the others against having changed at all.
        for (ColorButton *b : allColorButtons())
            before[b->objectName()] = b->colorNumber();
        const QString caption = button(name)->text();

        // Only one answer is queued for two clicks. The first click gets red; the second finds
        // nothing left, which counts as a cancel.
        fake.colorAnswers << QColor(255, 0, 0);
        button(name)->click();
        // The colour dialog has to open on the colour the button had before the click.
        QCOMPARE(fake.colorRequests, QList<QColor>({ColorButton::toQColor(before[name])}));
        QCOMPARE(button(name)->colorNumber(), 0x0000FF);
        QCOMPARE(button(name)->text(), caption);
        for (ColorButton *b : allColorButtons()) {
            if (b->objectName() != name)
                QCOMPARE(b->colorNumber(), before[b->objectName()]);
        }

        // A cancel keeps the colour the button has now.
        button(name)->click();
        QCOMPARE(fake.colorRequests.size(), 2);
        QCOMPARE(fake.colorRequests[1], QColor(255, 0, 0));
        QCOMPARE(button(name)->colorNumber(), 0x0000FF);
    }

    void chosenColourIsSaved()
    {
        FakePlatform fake;
        fake.colorAnswers << QColor(255, 0, 0);
        button(QStringLiteral("cmdLinkColor"))->click();
        QVERIFY(m_window->settingsIo()->saveSettings());
        // The byte order turns round on the way to the file: the button holds 0x0000FF for red,
        // and the file gets #FF0000.
        QVERIFY(m_dir.readConfig().contains("link_color=#FF0000"));
    }

    void cancelAfterDifferentColour_data()
    {
        QTest::addColumn<QString>("earlier"); // the use of the dialog that left another colour
        QTest::newRow("after a highlight level") << "Command4";
        QTest::newRow("after another button") << "cmdTextColor";
    }
    void cancelAfterDifferentColour()
    {
        QFETCH(QString, earlier);
        FakePlatform fake;
        named<QLineEdit>(m_window, QStringLiteral("txtMinHiliteLevel"))->setText(QStringLiteral("90"));
        // Green goes to the earlier use of the dialog and the empty answer cancels the second one.
        fake.colorAnswers << QColor(0, 255, 0) << std::nullopt;
        named<QPushButton>(m_window, earlier)->click();
        // Setting the colour directly, without the dialog, makes the two disagree: the dialog last
        // returned green, while the button is now blue (0xFF0000).
        button(QStringLiteral("cmdLinkColor"))->setColorNumber(0xFF0000);
        button(QStringLiteral("cmdLinkColor"))->click();
        QCOMPARE(fake.colorRequests.size(), 2);
        QCOMPARE(fake.colorRequests[1], QColor(0, 0, 255));
        // If a cancel handed back the last colour chosen in the dialog, this would be 0x00FF00.
        QCOMPARE(button(QStringLiteral("cmdLinkColor"))->colorNumber(), 0xFF0000);
    }

    void previewShowsButtonColours_data()
    {
        QTest::addColumn<QString>("from");
        // Two buttons on different tabs must open the same preview with the same content.
        QTest::newRow("HTML tab") << "cmdColorPreview";
        QTest::newRow("Kill Tables tab") << "cmdKillPreview";
    }
    void previewShowsButtonColours()
    {
        QFETCH(QString, from);
        FakePlatform fake;
        button(QStringLiteral("cmdTextColor"))->setColorNumber(0xFFFFFF);
        button(QStringLiteral("cmdBGColor"))->setColorNumber(0x000000);
        button(QStringLiteral("cmdLinkColor"))->setColorNumber(0x0000FF);
        button(QStringLiteral("cmdALinkColor"))->setColorNumber(0x00FF00);
        button(QStringLiteral("cmdVLinkColor"))->setColorNumber(0xFF0000);
        button(QStringLiteral("cmdColumnColor_0"))->setColorNumber(0x111111);
        button(QStringLiteral("cmdColumnColor_2"))->setColorNumber(0x333333);
        // A colour chosen just now shows before anything is saved.
        fake.colorAnswers << QColor(0x12, 0x34, 0x56);
        button(QStringLiteral("cmdColumnColor_1"))->click();

        const PreviewState state = preview(fake, from);
        // Choosing the column colour above is recorded in colorRequests, not here, so the preview
        // is the one dialog counted.
        QCOMPARE(fake.dialogs.size(), 1);
        QCOMPARE(state.title, QStringLiteral("Kill Tables"));
        QVERIFY(state.modal);
        QCOMPARE(state.back["picBack"], 0x000000);
        QCOMPARE(state.fore["lblText"], 0xFFFFFF);
        QCOMPARE(state.fore["lblLink"], 0x0000FF);
        QCOMPARE(state.fore["lblALink"], 0x00FF00);
        QCOMPARE(state.fore["lblVLink"], 0xFF0000);
        QCOMPARE(state.back["lblcolumn1"], 0x111111);
        // The chosen colour has red 0x12, green 0x34 and blue 0x56; with blue in the top byte that
        // makes 0x563412.
        QCOMPARE(state.back["lblcolumn2"], 0x563412);
        QCOMPARE(state.back["lblcolumn3"], 0x333333);
        // The header: text colour on the page background.
        QCOMPARE(state.back["lblTableHeader"], 0x000000);
        QCOMPARE(state.fore["lblTableHeader"], 0xFFFFFF);
        QCOMPARE(state.captions["lblText"], QStringLiteral("Text"));
        QCOMPARE(state.captions["lblLink"], QStringLiteral("Hyperlink"));
        QCOMPARE(state.captions["lblALink"], QStringLiteral("Active Hyperlink"));
        QCOMPARE(state.captions["lblVLink"], QStringLiteral("Visited Hyperlink"));
        QCOMPARE(state.captions["lblTableHeader"], QStringLiteral("Kill Tables"));
        // The two dividers cross all three column blocks.
        for (const char *line : {"Line1", "Line2"}) {
            const QRect r = state.geometry[QString::fromLatin1(line)];
            QVERIFY(r.isValid());
            // Each divider must lie strictly inside the height of the blocks; the first block
            // stands for all three here.
            QVERIFY(r.top() > state.geometry["lblcolumn1"].top());
            QVERIFY(r.bottom() < state.geometry["lblcolumn1"].bottom());
            QVERIFY(r.left() <= state.geometry["lblcolumn1"].left());
            // The right end may fall one pixel short of the last block.
            QVERIFY(r.right() >= state.geometry["lblcolumn3"].right() - 1);
        }
        QVERIFY(state.geometry["Line1"].top() < state.geometry["Line2"].top());
    }

    void eachPreviewIsFresh()
    {
        FakePlatform fake;
        // A QPointer turns null when its object is deleted, which lets the test see whether the
        // dialog outlives the click.
        QPointer<QDialog> first;
        fake.dialogHandler = [&first](QDialog *dialog) {
            first = dialog;
            dialog->close();
            return int(QDialog::Rejected);
        };
        named<QPushButton>(m_window, QStringLiteral("cmdColorPreview"))->click();
        // The first preview must be gone by now; a dialog kept for reuse could show stale colours
        // the next time.
        QVERIFY(first.isNull());
        // Changed between the two previews, and the second is opened from the other tab, so only a
        // dialog that reads the buttons again shows 0x445566.
        button(QStringLiteral("cmdBGColor"))->setColorNumber(0x445566);
        const PreviewState state = preview(fake, QStringLiteral("cmdKillPreview"));
        QCOMPARE(state.back["picBack"], 0x445566);
        QCOMPARE(fake.dialogs.size(), 2);
    }

    // Writes the preview window as a PNG when RP_SCREENSHOT_DIR names a folder.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("RP_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("RP_SCREENSHOT_DIR not set");
        FakePlatform fake;
        button(QStringLiteral("cmdTextColor"))->setColorNumber(0xFFFFFF);
        button(QStringLiteral("cmdBGColor"))->setColorNumber(0x202020);
        button(QStringLiteral("cmdLinkColor"))->setColorNumber(0xFFC000);
        button(QStringLiteral("cmdALinkColor"))->setColorNumber(0x00A0FF);
        button(QStringLiteral("cmdVLinkColor"))->setColorNumber(0xC080C0);
        button(QStringLiteral("cmdColumnColor_0"))->setColorNumber(0x303060);
        button(QStringLiteral("cmdColumnColor_1"))->setColorNumber(0x306030);
        button(QStringLiteral("cmdColumnColor_2"))->setColorNumber(0x603030);
        bool saved = false;
        fake.dialogHandler = [&](QDialog *dialog) {
            dialog->show();
            // The window has to be exposed before it is grabbed, or the picture could be taken
            // before anything is painted. A timeout leaves saved false and the test fails.
            saved = QTest::qWaitForWindowExposed(dialog)
                    && dialog->grab().save(QDir(dir).filePath(QStringLiteral("frmColorPreview.png")));
            return int(QDialog::Accepted);
        };
        named<QPushButton>(m_window, QStringLiteral("cmdColorPreview"))->click();
        QVERIFY(saved);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestColorPickers)
#include "tst_color_pickers.moc"
