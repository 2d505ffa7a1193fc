/*
 * Measures the main window's layout on each tab: controls must lie inside their parents, siblings
 * may overlap only where two lists allow it, and captions must fit. onEveryTab() makes the pages
 * current in turn and collects the faults a check returns, and report() prints them all before it
 * fails, so one run shows more than the first fault. These tests take a window size from sizes()
 * and apply it with grow() before they measure. The others look at the names, places, shortcuts,
 * mnemonics, tool tips, menu entries and pictures of the window.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "WindowFixture.h"

#include "controls/ColorButton.h"
#include "mainwindow/AnchoredLayout.h"
#include "mainwindow/frmMain.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Leaves out widgets without a name, Qt's internal parts, which carry names starting with "qt_",
// and top-level windows, whose geometry is given on the screen and not within a parent.
bool ours(const QWidget *w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && !w->isWindow();
}

// Gives the caption as it is drawn. "&&" stands for a visible "&" and is set aside first, or
// removing the single ones would erase it: "Load && S&ave" becomes "Load & Save".
QString plain(QString caption)
{
    // A lone "&" marks the mnemonic and takes no room.
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// Puts the smaller name first, so a pair has one key whichever sibling is met first: Label43 with
// Image1 and Image1 with Label43 both give "Image1+Label43".
QString pairKey(const QString &a, const QString &b) { return a < b ? a + '+' + b : b + '+' + a; }

// Sibling pairs the layout lays over each other on purpose.
const QSet<QString> &intendedOverlaps()
{
    // Built on the first call and kept until the program ends, so the reference returned here, and
    // the pointer siblingsDoNotOverlap() takes from it, stay valid.
    static const QSet<QString> pairs = [] {
        QSet<QString> set;
        // The About tab's captions lie on its picture.
        for (const char *label : {"Label43", "Label44", "lblSplashVersion", "Label45", "Label46", "Label47", "Label48",
                                  "Label49", "Label50", "Label51"})
            set << pairKey(QStringLiteral("Image1"), QString::fromLatin1(label));
        // The title's box reaches down over the subtitle and the version.
        set << pairKey(QStringLiteral("Label43"), QStringLiteral("Label44"))
            << pairKey(QStringLiteral("Label43"), QStringLiteral("lblSplashVersion"));
        return set;
    }();
    return pairs;
}

// Pairs that meet one pixel deep: the layout lays captions, fields, browse buttons and
// grid rows 15 twips into each other.
const QSet<QString> &intendedTouches()
{
    static const QSet<QString> pairs = [] {
        // Each entry is two object names with exactly one space between them, since the split
        // below reads the two parts by index. Which name comes first does not matter.
        const char *const list[] = {"Label13_0 txtSrcPath",
                                    "txtSrcPath cmdBrowse2",
                                    "txtDestPath cmdBrowse3",
                                    "Label13_6 txtDbPath",
                                    "txtDbPath cmdBrowse4",
                                    "ckUseCustomRank lblCustRank1",
                                    "ckUseCustomRank lblCustRank2",
                                    "lblCustRank1 txtCustomRankStart",
                                    "lblCustRank2 txtCustomRankTemplate",
                                    "txtCustomRankTemplate cmdBrowse5",
                                    "Label11 Label12",
                                    "Label11 Label7",
                                    "Label11 Label10",
                                    "Label12 Label10",
                                    "Label12 Label8",
                                    "Label12 Label9",
                                    "Label2 Label3",
                                    "ckMainFileNorm ckLogFileNorm",
                                    "ckMainFileSevr ckLogFileSevere",
                                    "ckMainScrnNorm ckLogScrNorm",
                                    "ckMainScrnSevr ckLogScrSevere",
                                    "Label3 Label4",
                                    "ckLogFileNorm ckTemplateFileNorm",
                                    "ckLogFileSevere ckTemplateFileSevere",
                                    "ckLogScrNorm ckTemplateScrNorm",
                                    "ckLogScrSevere ckTemplateScrSevere",
                                    "Label4 Label5",
                                    "ckTemplateFileNorm ckRankFileNorm",
                                    "ckTemplateFileSevere ckRankFileSevere",
                                    "ckTemplateScrNorm ckRankScrNorm",
                                    "ckTemplateScrSevere ckRankScrSevere",
                                    "Label1 txtLogFilePath",
                                    "txtLogFilePath cmdLogFileBrowse",
                                    "Label15 lstLogFiles",
                                    "Label22 txtBkgndImage",
                                    "txtBkgndImage cmdBkgndImageBrowse",
                                    "Label28 txtFileExtension",
                                    "Label33 txtMinHiLiteValue",
                                    "Label32 txtMinHiliteLevel",
                                    "Label29 cmdColumnColor_0",
                                    "Label30 cmdColumnColor_1",
                                    "Label31 cmdColumnColor_2",
                                    "Label35 txtMapTemplate",
                                    "txtMapTemplate cmdBrowseMaps",
                                    "Label34 txtTemplate",
                                    "txtTemplate cmdBrsTemplate",
                                    "Label36 txtGameTemplate",
                                    "txtGameTemplate cmdBrsGame",
                                    "Label37 txtGameListTemplate",
                                    "txtGameListTemplate cmdBrsGameList",
                                    "Label39 txtPLayerTemplate",
                                    "txtPLayerTemplate cmdBrwsPlayers",
                                    "Label42 txtLastGameTemplate",
                                    "txtLastGameTemplate cmdBrowseLastGame",
                                    "Label38 txtGameListLoopTemplate",
                                    "txtGameListLoopTemplate cmdBrowseGameListLoop",
                                    "Label40 txtVariable",
                                    "Label41 txtValue",
                                    "Label46 Label47",
                                    "Label47 Label48",
                                    "Label48 Label49",
                                    "Label49 Label50",
                                    "Label50 Label51"};
        QSet<QString> set;
        for (const char *pair : list) {
            const QStringList names = QString::fromLatin1(pair).split(QLatin1Char(' '));
            // "txtSrcPath cmdBrowse2" is stored as "cmdBrowse2+txtSrcPath", the same key the
            // overlap test forms from the two widgets.
            set << pairKey(names[0], names[1]);
        }
        return set;
    }();
    return pairs;
}

} // namespace

// QObject has to be the first base class, because moc requires it under multiple inheritance.
class TestLayout : public QObject, private WindowFixture {
    Q_OBJECT
private:
    FakePlatform fake;

    // Runs check on the window once for every tab made current, so that each page is laid out.
    template <class F> QStringList onEveryTab(F check)
    {
        QStringList failures;
        auto *tabs = named<QTabWidget>(window, QStringLiteral("SSTab1"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // Qt lays out a newly shown page through posted events, so they are processed before
            // anything is measured.
            QCoreApplication::processEvents();
            // The checks search the whole window, so a control outside the tabs is measured once
            // for every tab. The same fault text is kept only once.
            for (const QString &f : check(tabs->widget(tab)))
                if (!failures.contains(f))
                    failures << f;
        }
        tabs->setCurrentIndex(7);
        return failures;
    }

    // At the specified size, widened, and made taller too (within the test screen).
    static void sizes()
    {
        // Fills the column that grow() reads. As this function is not a slot, Qt Test does not run
        // it as a test; the _data functions call it.
        QTest::addColumn<QSize>("growth");
        QTest::newRow("specified size") << QSize(0, 0);
        QTest::newRow("widened") << QSize(190, 0);
        QTest::newRow("widened and taller") << QSize(131, 97);
    }
    void grow()
    {
        // Reads the current data row, so grow() works only in a test whose _data function has
        // called sizes().
        QFETCH(QSize, growth);
        const QSize panels = window->centralWidget()->size();
        window->resize(window->size() + growth);
        // Shows that the window really took the new size and that the panels got all of the
        // growth. If something held the window back, the tests would measure a size other than the
        // one their row names.
        QCOMPARE(window->centralWidget()->size(), panels + growth);
    }

    static void report(const QStringList &failures)
    {
        // Without noquote() the texts would be printed in quotation marks, with special characters
        // escaped.
        for (const QString &f : failures)
            qWarning().noquote() << f;
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(failures.size())));
    }

private slots:
    void initTestCase() { isolateUserSettings(); }
    // The file holds a section header and no settings, so the window is tested with no stored
    // values.
    void init() { QVERIFY(open("[Main]\r\n")); }
    void cleanup() { close(); }

    void controlsLieInsideTheirContainers_data() { sizes(); }
    void controlsLieInsideTheirContainers()
    {
        grow();
        const QStringList failures = onEveryTab([this](QWidget *) {
            QStringList out;
            for (QWidget *w : window->findChildren<QWidget *>()) {
                // isVisibleTo() asks whether a widget would show if the window did. That leaves
                // out the pages behind the current tab, which may not have been laid out yet.
                if (!ours(w) || !w->parentWidget() || !w->isVisibleTo(window.get()))
                    continue;
                const QRect area = w->parentWidget()->rect();
                // Both rectangles are in the parent's coordinates. In a parent 100 pixels wide, a
                // control at x = 90 may be 10 wide, ending at pixel 99, but not 11. Touching the
                // edge is allowed.
                if (!area.contains(w->geometry()))
                    out << QStringLiteral("%1 %2 outside %3 %4")
                               .arg(w->objectName())
                               .arg(QDebug::toString(w->geometry()), w->parentWidget()->objectName(),
                                    QDebug::toString(area));
            }
            return out;
        });
        report(failures);
    }

    void siblingsDoNotOverlap_data() { sizes(); }
    void siblingsDoNotOverlap()
    {
        grow();
        // Filled across all the tabs, because the pairs lie on different pages. It starts empty
        // for each data row, so every listed pair has to meet at each of the window sizes.
        QSet<QString> met;
        QStringList failures = onEveryTab([this, &met](QWidget *) {
            QStringList out;
            // Geometry is relative to the parent, so only children of the same parent can be
            // compared.
            QHash<QWidget *, QList<QWidget *>> byParent;
            for (QWidget *w : window->findChildren<QWidget *>())
                if (ours(w) && w->parentWidget() && w->isVisibleTo(window.get()))
                    byParent[w->parentWidget()] << w;
            for (const QList<QWidget *> &siblings : std::as_const(byParent))
                for (int i = 0; i < siblings.size(); ++i)
                    for (int j = i + 1; j < siblings.size(); ++j) {
                        const QWidget *a = siblings[i];
                        const QWidget *b = siblings[j];
                        // Rectangles that are merely side by side share nothing: pixels 0 to 9 and
                        // 10 to 19 give an empty result, while 0 to 9 and 9 to 18 share one
                        // column, a touch of width 1.
                        const QRect common = a->geometry().intersected(b->geometry());
                        if (common.isEmpty())
                            continue;
                        const QString key = pairKey(a->objectName(), b->objectName());
                        const bool touch = common.width() == 1 || common.height() == 1;
                        // A pair in the first list may overlap by any amount. One in the second
                        // list is accepted only while the shared area is one pixel wide or high;
                        // two pixels each way is a fault.
                        if (intendedOverlaps().contains(key) || (touch && intendedTouches().contains(key)))
                            met << key;
                        else
                            out << QStringLiteral("%1 overlaps %2 by %3")
                                       .arg(a->objectName(), b->objectName(), QDebug::toString(common));
                    }
            return out;
        });
        // A listed pair that no longer meets means the list has gone stale.
        for (const QSet<QString> *listed : {&intendedOverlaps(), &intendedTouches()})
            for (const QString &key : *listed)
                if (!met.contains(key))
                    failures << key + QStringLiteral(" is listed but does not overlap");
        report(failures);
    }

    // While the panels have their specified size, every control stands where the
    // layout built it: the room a larger window gives moves nothing before.
    void specifiedSizeKeepsEveryControlsPlace()
    {
        // A second window, measured before it is shown, so the places are those set while it was
        // being built. The pointers used as keys stay valid while this window lives, which is to
        // the end of the test.
        auto built = dir->openWindow(false);
        QHash<QWidget *, QRect> places;
        // Takes only children of a parent whose layout is an AnchoredLayout. The cast gives null
        // for another kind of layout and for a parent without one.
        for (QWidget *w : built->findChildren<QWidget *>())
            if (ours(w) && w->parentWidget() && dynamic_cast<AnchoredLayout *>(w->parentWidget()->layout()))
                places.insert(w, w->geometry());
        // With few or no places recorded, the loop below would find no faults and prove nothing.
        QVERIFY(places.size() > 100);
        // Without a frame the client is what the layout needs: the panels at their size.
        built->setWindowFlag(Qt::FramelessWindowHint);
        built->show();
        QVERIFY(QTest::qWaitForWindowExposed(built.get()));
        // At 15 twips to the pixel this is 588 x 365 pixels.
        QCOMPARE(built->centralWidget()->size(), twips::size(8820, 5475));
        QStringList failures;
        auto *tabs = named<QTabWidget>(built, QStringLiteral("SSTab1"));
        // Goes through the tabs itself, because onEveryTab() works on the fixture's window and not
        // on this one.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (auto place = places.constBegin(); place != places.constEnd(); ++place)
                if (place.key()->isVisibleTo(built.get()) && place.key()->geometry() != place.value())
                    failures << QStringLiteral("%1 at %2, built at %3")
                                    .arg(place.key()->objectName(), QDebug::toString(place.key()->geometry()),
                                         QDebug::toString(place.value()));
        }
        failures.removeDuplicates();
        report(failures);
    }

    void captionsFit_data() { sizes(); }
    void captionsFit()
    {
        grow();
        const QStringList failures = onEveryTab([this](QWidget *) {
            QStringList out;
            // Names the font along with the control, since whether a caption fits depends on it.
            // QFontInfo gives the family actually in use, which can differ from the one asked for.
            auto fail = [&out](const QWidget *w, const QString &why) {
                out << QStringLiteral("%1 (%2, %3): %4")
                           .arg(w->objectName(), QFontInfo(w->font()).family())
                           .arg(w->font().pixelSize())
                           .arg(why);
            };
            for (QWidget *w : window->findChildren<QWidget *>()) {
                if (!ours(w) || !w->isVisibleTo(window.get()))
                    continue;
                const QFontMetrics fm(w->font());
                if (auto *label = qobject_cast<QLabel *>(w)) {
                    if (label->text().isEmpty())
                        continue;
                    // The room left for the text once the label's frame and margins are taken off.
                    const QRect box = label->contentsRect();
                    if (label->wordWrap()) {
                        // A wrapped label may take several lines, so it is judged by the height
                        // its text needs at the given width. The branch below handles a single
                        // line and compares both width and height.
                        if (label->heightForWidth(box.width()) > box.height())
                            fail(w, QStringLiteral("needs %1 px of %2")
                                        .arg(label->heightForWidth(box.width()))
                                        .arg(box.height()));
                    } else if (fm.horizontalAdvance(label->text()) > box.width() || fm.height() > box.height()) {
                        fail(w, QStringLiteral("needs %1 x %2 of %3 x %4")
                                    .arg(fm.horizontalAdvance(label->text()))
                                    .arg(fm.height())
                                    .arg(box.width())
                                    .arg(box.height()));
                    }
                } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
                    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
                    const int spacing = box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
                    // An indicator of 13, a spacing of 6 and a text of 80 pixels need a box 99
                    // wide. Without a caption the indicator alone has to fit, and no spacing is
                    // counted.
                    const int need = box->text().isEmpty()
                                         ? indicator
                                         : indicator + spacing + fm.horizontalAdvance(plain(box->text()));
                    // The font's line height may exceed the box by up to two pixels before it
                    // counts as a fault.
                    if (need > box->width() || fm.height() > box->height() + 2)
                        fail(w, QStringLiteral("needs %1 of %2").arg(need).arg(box->width()));
                } else if (auto *button = qobject_cast<QPushButton *>(w)) {
                    if (button->text().isEmpty())
                        continue;
                    // The text without its mnemonic mark, plus four pixels in all for the two
                    // sides of the button.
                    const int need = fm.horizontalAdvance(plain(button->text())) + 4;
                    if (need > button->width() || fm.height() > button->height())
                        fail(w, QStringLiteral("needs %1 of %2").arg(need).arg(button->width()));
                } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
                    if (!frame->title().isEmpty() && fm.horizontalAdvance(frame->title()) + 8 > frame->width())
                        fail(w, QStringLiteral("title too wide"));
                }
            }
            return out;
        });
        report(failures);
    }

    void tabCaptionsFitInOneRow()
    {
        auto *tabs = named<QTabWidget>(window, QStringLiteral("SSTab1"));
        QTabBar *bar = tabs->tabBar();
        QCOMPARE(bar->count(), 8);
        // The space the style adds to a tab's text from side to side. A tab narrower than text and
        // padding together would cut its caption.
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            // Tabs in a single row share the top edge of the first one, so a different top means a
            // second row.
            QVERIFY2(r.top() == bar->tabRect(0).top(), qPrintable(bar->tabText(i)));
            // right() is the last pixel inside the rectangle: in a tab control 400 wide a tab may
            // reach 399.
            QVERIFY2(r.right() < tabs->width(), qPrintable(bar->tabText(i) + " runs off the tab control"));
            QVERIFY2(bar->fontMetrics().horizontalAdvance(plain(bar->tabText(i))) + padding <= r.width(),
                     qPrintable(bar->tabText(i) + " is cut off"));
        }
    }

    void arraysFollowOneNamingRule()
    {
        for (int i = 0; i < 10; ++i)
            QVERIFY(named<ColorButton>(window, QStringLiteral("cmdNameColor"), i));
        // The loop proves that elements 0 to 9 exist; the count proves there is no other colour
        // button whose name starts the same way.
        QCOMPARE(window->findChildren<ColorButton *>(QRegularExpression("^cmdNameColor")).size(), 10);
        // The page frames skip element 1.
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("Frame1_1")));
        for (int i : {0, 2, 3, 4, 5, 6, 7})
            QCOMPARE(named<QGroupBox>(window, QStringLiteral("Frame1"), i)->title(), QString());
        // No two controls share a name.
        QSet<QString> seen;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!ours(w) || w->objectName().startsWith(QLatin1String("SSTab1Page_")))
                continue;
            // A search by name hands back a single object, so of two controls with the same name
            // one could not be reached.
            QVERIFY2(!seen.contains(w->objectName()), qPrintable(w->objectName()));
            seen << w->objectName();
        }
    }

    void shortcutsAndMnemonicsDoNotClash()
    {
        // Every menu shortcut is held by one entry only.
        QHash<QKeySequence, QString> holders;
        // findChildren() goes down through all levels, so entries of submenus are compared as
        // well. Qt runs neither of two enabled actions that share a shortcut in one window, as it
        // cannot tell which is meant.
        for (QAction *a : window->findChildren<QAction *>()) {
            if (a->shortcut().isEmpty())
                continue;
            QVERIFY2(!holders.contains(a->shortcut()),
                     qPrintable(a->objectName() + " and " + holders.value(a->shortcut())));
            holders.insert(a->shortcut(), a->objectName());
        }
        // Alt+letter of the menu titles, the left panel's buttons and the tabs are all different.
        auto mnemonic = [](const QString &caption) {
            const int at = caption.indexOf(QLatin1Char('&'));
            // "&Main" gives "m", and a caption without "&" gives a null character, which take()
            // reports as a fault. Lower case makes "S" and "s" count as the same letter.
            return at < 0 ? QChar() : caption.at(at + 1).toLower();
        };
        // One table for the menus, buttons and tabs, because Alt+letter works across the whole
        // window and two of them would compete for the key.
        QHash<QChar, QString> letters;
        auto take = [&](const QString &caption) {
            const QChar c = mnemonic(caption);
            QVERIFY2(!c.isNull(), qPrintable(caption));
            QVERIFY2(!letters.contains(c), qPrintable(caption + " and " + letters.value(c)));
            letters.insert(c, caption);
        };
        // The menu bar's own actions are the titles only. Letters inside a menu are left out, as
        // they work only while that menu is open.
        for (QAction *a : window->menuBar()->actions())
            take(a->text());
        for (const char *name : {"cmdMakeStats", "cmdDefaults", "cmdSave", "cmdClose"})
            take(named<QPushButton>(window, QString::fromLatin1(name))->text());
        QTabBar *bar = named<QTabWidget>(window, QStringLiteral("SSTab1"))->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            take(bar->tabText(i));
    }

    void onlyTheTemplateBrowseButtonsCarryTipsOnTheirTab()
    {
        const auto *page = named<QGroupBox>(window, QStringLiteral("Frame1"), 6);
        QStringList withTips;
        for (const QWidget *w : page->findChildren<QWidget *>())
            if (ours(w) && !w->toolTip().isEmpty()) {
                QCOMPARE(w->toolTip(), QStringLiteral("Browse for custom ranking template"));
                // The cast on the right is reached only when the first test has found a push
                // button, so it is never applied to another kind of widget.
                QVERIFY2(qobject_cast<const QPushButton *>(w) && static_cast<const QPushButton *>(w)->text() == "...",
                         qPrintable(w->objectName()));
                withTips << w->objectName();
            }
        // One for each of the page's browse buttons, for the main, map, game, game list, player,
        // last game and game list loop templates.
        QCOMPARE(withTips.size(), 7);
    }

    void menuSeparatorsAreNamed()
    {
        for (const char *name : {"sp7", "sp8", "sp6", "sp10", "sp2", "s2", "s1", "sp4", "sp9", "sp5"}) {
            auto *sep = window->findChild<QAction *>(QString::fromLatin1(name));
            // A name that is not found gives null, which fails here before isSeparator() is called
            // on it.
            QVERIFY2(sep && sep->isSeparator(), name);
        }
    }

    void fileOpenOpensAnEngineFolder()
    {
        auto *open = window->findChild<QAction *>(QStringLiteral("mnuFileOpen"));
        QVERIFY(open);
        auto *file = window->findChild<QMenu *>(QStringLiteral("mnuFile"));
        // Sent by hand, so whatever the window does when the File menu opens is done without a
        // menu popping up. The entry's state is read after that.
        emit file->aboutToShow();
        QVERIFY(open->isEnabled());
        QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        // Open Recent follows it.
        const QList<QAction *> entries = file->actions();
        const qsizetype at = entries.indexOf(open);
        // indexOf() gives -1 when the entry is not in the menu, and the second condition makes
        // sure there is an entry after it to look at.
        QVERIFY(at >= 0 && at + 1 < entries.size());
        QVERIFY(entries[at + 1]->menu());
        QCOMPARE(entries[at + 1]->text(), QStringLiteral("Open &Recent"));
    }

    void picturesAreBuiltIn()
    {
        const QPixmap emblem = named<QLabel>(window, QStringLiteral("Image2"))->pixmap();
        QCOMPARE(emblem.size(), QSize(73, 94));
        const QPixmap page = named<QLabel>(window, QStringLiteral("Image1"))->pixmap();
        // This is the size of the picture itself, not of the label. With scaled contents the label
        // stretches the picture to its own size.
        QCOMPARE(page.size(), QSize(500, 334));
        QVERIFY(named<QLabel>(window, QStringLiteral("Image1"))->hasScaledContents());
        QVERIFY(!window->windowIcon().isNull());
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
