/*
 * Builds the whole main window in code: left button panel, tab control with eight pages, menus and
 * status bar. build() is the entry point; it makes the frame of the window, then hands each page
 * to its own routine, which creates controls through Builder and stores those needed later in the
 * shared MainControls. Positions are twips, fixed at one specified size, and the follow() calls
 * then state what share of extra room a control takes. The order of the calls matters: a container
 * has to be placed before its children follow it, a label comes before its box, and the page order
 * fixes the tab numbers that the View menu repeats.
 */
#include "mainwindow/MainWindowLayout.h"

#include "controls/ColorButton.h"
#include "controls/MainControls.h"
#include "controls/ShortenedTextDelegate.h"
#include "mainwindow/AnchoredLayout.h"
#include "mainwindow/TabControl.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace mainwindowlayout {

// The leading ":/" makes these Qt resource paths, read from the resources built into the program
// and not from the disk. They stand outside the unnamed namespace, so other units can use the same
// pictures.
QString emblemPicture() { return QStringLiteral(":/emblem.jpg"); }
QString statsPagePicture() { return QStringLiteral(":/statspage.jpg"); }
QString programIcon() { return QStringLiteral(":/rosterpilot.png"); }

namespace {

// The page rectangle of every tab within the tab control, in twips.
constexpr int PageLeft = 50;
// Left edge and top edge of the page area, measured from the tab control's corner. The width fits
// the other constants: 7050 less a margin of 50 on both sides gives 6950. Only the About tab needs
// the two offsets, to turn positions on the tab control into positions on its page.
constexpr int PageTop = 425;
constexpr int PageWidth = 6950;
constexpr int PageHeight = 4935;
constexpr int TabsWidth = 7050;
constexpr int TabsHeight = 5400;

// The fonts of the window by role; the third argument, where given, is the weight. Controls have
// fixed twip rectangles that do not adapt to their text, so a larger size or another family here
// can cut captions off and calls for a look at the geometry too.
QFont baseFont() { return fonts::named(fonts::Tahoma, 8.25); }
QFont labelFont() { return fonts::named(fonts::Copperplate, 8.25, 300); }
QFont frameFont() { return fonts::named(fonts::Copperplate, 8.25, 600); }
QFont buttonFont() { return fonts::named(fonts::Copperplate, 9, 300); }
QFont gridFont() { return fonts::named(fonts::SansSerif, 8.25); }

// For texts the user sees or hears, read as UTF-8; object names go through n() instead.
QString str(const char *text) { return QString::fromUtf8(text); }

// How a control follows the window widened or made taller than specified: text
// boxes and lists take the room, what stands right of or below them moves on.
constexpr Follow Widens{0, 1, 0, 0};
// The four numbers are shares of the extra room, in the order left edge, width, top edge, height.
// With a container 200 pixels wider than specified, MovesRight shifts a control by 200, and a left
// share of 0.5 together with a width share of 0.5 shifts it by 100 and widens it by 100.
constexpr Follow MovesRight{1, 0, 0, 0};
constexpr Follow MovesDown{0, 0, 1, 0};
constexpr Follow MovesRightAndDown{1, 0, 1, 0};
constexpr Follow Fills{0, 1, 0, 1};
constexpr Follow GrowsDown{0, 0, 0, 1};

// Records how a control reacts when its own parent grows, so a control nested in a frame needs the
// frame to follow the page as well. The control must have a parent, and that parent must already
// have its specified geometry, because its size at the first call becomes the base from which
// growth is measured.
void follow(QWidget *control, const Follow &how)
{
    // The layout is made on the first call for a container and found again by the cast on later
    // ones. Pages and the central widget get theirs beforehand, with an explicit base size.
    QWidget *container = control->parentWidget();
    auto *anchors = dynamic_cast<AnchoredLayout *>(container->layout());
    if (!anchors) // placed by now at its specified size
        anchors = new AnchoredLayout(container, container, container->size());
    anchors->follow(control, how);
}

// The controls in one list may sit in different containers: each is entered in the layout of its
// own parent.
void follow(std::initializer_list<QWidget *> controls, const Follow &how)
{
    for (QWidget *control : controls)
        follow(control, how);
}

// A caption as a screen reader should speak it: without the colon and blanks
// some labels end in.
QString spoken(const QString &caption)
{
    // Trimming comes first, as a trailing blank would hide the colon: "Last Place: " becomes "Last
    // Place:", then "Last Place". A single colon is removed, and an empty caption stays empty.
    QString text = caption.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// Small builders: every control gets its name, font and twip geometry in one place.
struct Builder {
    // Returns the same pointer with its concrete type, so a control can be created, placed and
    // assigned in one expression. The geometry set here is what follow() and AnchoredLayout start
    // from.
    template <class W> W *place(W *w, const QString &name, int l, int t, int wd, int h)
    {
        w->setObjectName(name);
        w->setGeometry(twips::rect(l, t, wd, h));
        return w;
    }

    // Word wrap depends on the height alone: the limit is 2 * 255 - 20 = 490 twips, about two
    // lines of the usual 255. A label 495 high wraps, one 375 high stays on one line. Changing a
    // label's height can therefore change how its caption breaks.
    QLabel *label(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h,
                  Qt::Alignment align = Qt::AlignLeft, const QFont &font = labelFont())
    {
        auto *lbl = place(new QLabel(caption, parent), name, l, t, w, h);
        lbl->setFont(font);
        lbl->setTextFormat(Qt::PlainText);
        // Callers pass just the horizontal part; the caption is held at the top of its rectangle,
        // so labels of different heights still start level.
        lbl->setAlignment(align | Qt::AlignTop);
        // A caption taller than one line wraps within the label's width.
        lbl->setWordWrap(h >= 2 * 255 - 20);
        return lbl;
    }

    // A text box stands beside its label: the label leads to it (its mnemonic, when it
    // has one) and gives it the name a screen reader speaks.
    QLineEdit *text(QWidget *parent, const QString &name, QLabel *label, int l, int t, int w, int h,
                    const QString &toolTip = {}, const QFont &font = baseFont())
    {
        // The label has to exist already, since both the buddy link and the spoken name are taken
        // from it. Where the caption alone would be ambiguous, the caller overwrites the
        // accessible name afterwards.
        auto *edit = place(new QLineEdit(parent), name, l, t, w, h);
        label->setBuddy(edit);
        edit->setAccessibleName(spoken(label->text()));
        // The toolkit's default limit (32767 characters) would cut a longer value
        // the file holds, and the next save would write it cut.
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setFont(font);
        edit->setToolTip(toolTip);
        return edit;
    }

    QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h,
                        const QString &toolTip = {})
    {
        auto *btn = place(new QPushButton(caption, parent), name, l, t, w, h);
        btn->setFont(buttonFont());
        btn->setToolTip(toolTip);
        btn->setAutoDefault(false);
        return btn;
    }

    // Named by what it colours: its face shows a colour, not a caption.
    ColorButton *colorButton(QWidget *parent, const QString &name, const QString &spokenName, int l, int t,
                             const QString &caption = {})
    {
        // The size is the same for colour buttons on every tab, so callers give only the position.
        // The caption is empty except on the fun name buttons, which show their code.
        auto *btn = place(new ColorButton(parent), name, l, t, 500, 350);
        btn->setAccessibleName(spokenName);
        btn->setText(caption);
        btn->setFont(buttonFont());
        btn->setAutoDefault(false);
        return btn;
    }

    QCheckBox *check(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h,
                     const QString &toolTip = {}, const QFont &font = labelFont())
    {
        auto *box = place(new QCheckBox(caption, parent), name, l, t, w, h);
        box->setFont(font);
        box->setToolTip(toolTip);
        return box;
    }

    // A "..." button, named after the box it fills.
    QPushButton *browse(QWidget *parent, const QString &name, const QLineEdit *box, int l, int t,
                        const QString &toolTip = {})
    {
        // The spoken name is copied from the box at this moment, not linked to it. Any change to
        // the box's accessible name has to come before this call, or the button keeps announcing
        // the old one.
        QPushButton *btn = button(parent, name, str("..."), l, t, 345, 300, toolTip);
        btn->setAccessibleName(QStringLiteral("Browse for ") + box->accessibleName());
        return btn;
    }

    QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h)
    {
        auto *box = place(new QGroupBox(caption, parent), name, l, t, w, h);
        box->setFont(frameFont());
        return box;
    }

    // No label is passed in, unlike text(): the caller supplies the spoken name and, where there
    // is a label, sets the buddy itself.
    QListWidget *list(QWidget *parent, const QString &name, const QString &spokenName, int l, int t, int w, int h,
                      const QFont &font = baseFont())
    {
        auto *lst = place(new QListWidget(parent), name, l, t, w, h);
        lst->setAccessibleName(spokenName);
        lst->setFont(font);
        // A view does not take ownership of its delegate. Giving the list as the delegate's parent
        // is what gets it deleted along with the list; the same holds in listView().
        lst->setItemDelegate(new ShortenedTextDelegate(lst));
        // Every entry is one line of the same font: without this, the first
        // showing of a list of thousands asks each entry for its size.
        lst->setUniformItemSizes(true);
        return lst;
    }

    // A tree widget set up as a flat table of two columns: no branch marks, nothing to expand, and
    // the focus frame drawn across the whole row.
    QTreeWidget *listView(QWidget *parent, const QString &name, const QString &spokenName, const QString &first,
                          const QString &second, int l, int t, int w, int h)
    {
        auto *lvw = place(new QTreeWidget(parent), name, l, t, w, h);
        lvw->setAccessibleName(spokenName);
        lvw->setFont(baseFont());
        lvw->setItemDelegate(new ShortenedTextDelegate(lvw));
        lvw->setColumnCount(2);
        lvw->setHeaderLabels({first, second});
        lvw->setRootIsDecorated(false);
        lvw->setItemsExpandable(false);
        lvw->setUniformRowHeights(true);
        lvw->setAllColumnsShowFocus(true);
        // A tree's header stretches its last column by default, which would override the width
        // given to column 1 below. With this off, both columns start at 1440 twips, and widening
        // the view leaves them as they are.
        lvw->header()->setStretchLastSection(false);
        // Fixed column order: column 0 stays the left one on screen as well as in the data.
        lvw->header()->setSectionsMovable(false);
        lvw->setColumnWidth(0, twips::toPixels(1440));
        lvw->setColumnWidth(1, twips::toPixels(1440));
        return lvw;
    }
};

// Element index of a control array: nameColorButtons(3) is named "cmdNameColor_3".
QString arr(const char *base, int index)
{
    return QString::fromLatin1(base) + QLatin1Char('_') + QString::number(index);
}
// For object names, which are plain Latin-1 identifiers. Some are spelt irregularly, and a lookup
// by name has to match them exactly, so they are kept as they stand.
QString n(const char *name) { return QString::fromLatin1(name); }

// A caption-less frame of the Frame1 array filling one tab page.
QGroupBox *addPage(Builder &b, QTabWidget *tabs, int frameIndex, const QString &caption)
{
    // Created without a parent: addTab() below hands it to the tab control, which then owns it and
    // what is on it.
    auto *page = new QWidget;
    // Read before the page is added, so the count equals the index the page is about to get: the
    // first one is SSTab1Page_0. The frame number passed in is separate and runs differently, as
    // Frame1_2 sits on page 1.
    page->setObjectName(QStringLiteral("SSTab1Page_%1").arg(tabs->count()));
    // The frame gets its AnchoredLayout before it has children, so later follow() calls find that
    // layout. It measures growth from the tab control at its specified size; without it, follow()
    // would create one that takes the frame's size at that moment as its base.
    auto *frame = b.frame(page, arr("Frame1", frameIndex), QString(), 0, 0, PageWidth, PageHeight);
    // The tab control sizes its pages: they grow as it does.
    new AnchoredLayout(frame, tabs, twips::size(TabsWidth, TabsHeight));
    // The box layout stretches the frame over the page without a margin, replacing the geometry
    // the frame was placed with.
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(frame);
    tabs->addTab(page, caption);
    return frame;
}

// Picture and buttons hang on the panel, which keeps its width and only gets taller. The emblem
// has no follow entry and stays at the top, while the buttons go down with the lower edge.
QFrame *buildLeftPanel(MainControls &c, Builder &b, QWidget *central)
{
    auto *panel = b.place(new QFrame(central), n("Picture1"), 0, 0, 1635, 5455);
    // Without this flag a child widget does not paint its own background, and the black set in the
    // palette below would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);

    auto *emblem = b.place(new QLabel(panel), n("Image2"), 240, 240, 1095, 1410);
    emblem->setPixmap(QPixmap(emblemPicture()));
    emblem->setAccessibleName(QStringLiteral("Quake 3 Arena emblem"));
    emblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The buttons are 360 high and start 360 apart, from 3960 to 5040, so they form one block
    // without gaps ending at 5400 of the panel's 5455. A further button means moving the block's
    // start up.
    c.createStatsButton = b.button(panel, n("cmdMakeStats"), str("&Create Stats"), 0, 3960, 1575, 360);
    c.restoreDefaultsButton = b.button(panel, n("cmdDefaults"), str("&Defaults"), 0, 4320, 1575, 360);
    c.saveButton = b.button(panel, n("cmdSave"), str("&Save"), 0, 4680, 1575, 360);
    c.exitButton = b.button(panel, n("cmdClose"), str("E&xit"), 0, 5040, 1575, 360);
    follow({c.createStatsButton, c.restoreDefaultsButton, c.saveButton, c.exitButton}, MovesDown);
    return panel;
}

// The label variable is reused from row to row: each text box is tied to the label created just
// before it, so the two statements have to stay together. When the page widens, the path boxes
// take the extra width and everything to their right moves by the same amount.
void buildMainTab(MainControls &c, Builder &b, QGroupBox *p)
{
    QLabel *label = b.label(p, arr("Label13", 5), str("Time Format"), 120, 240, 1215, 255);
    c.timeFormatBox = b.text(p, n("txtTimeFormat"), label, 1560, 225, 855, 285, str("Format of the time display"));
    label = b.label(p, arr("Label13", 0), str("Template Path"), 120, 623, 1455, 255);
    c.templateFolderBox = b.text(p, n("txtSrcPath"), label, 1560, 608, 2055, 285, str("Template directory"));
    c.templateFolderBrowse =
        b.browse(p, n("cmdBrowse2"), c.templateFolderBox, 3600, 600, str("Browse for template directory"));
    label = b.label(p, arr("Label13", 7), str("Output Path"), 120, 983, 1215, 255);
    c.outputFolderBox = b.text(p, n("txtDestPath"), label, 1560, 968, 2055, 285, str("Output directory"));
    c.outputFolderBrowse =
        b.browse(p, n("cmdBrowse3"), c.outputFolderBox, 3600, 960, str("Browse for output directory"));
    label = b.label(p, arr("Label13", 6), str("Database Path"), 120, 1335, 1455, 255);
    c.databaseFolderBox = b.text(p, n("txtDbPath"), label, 1560, 1320, 2055, 285, str("database directory"));
    c.databaseFolderBrowse =
        b.browse(p, n("cmdBrowse4"), c.databaseFolderBox, 3600, 1312, str("browse for database directory"));
    c.limitKillTablesCheck = b.check(p, n("ckLimitKillTables"), str("Limit Overall Kill Tables"), 4080, 240, 2655, 255,
                                     str("Apply limits to the overall kill tables"));
    // MainControls has no member for these labels, so they are collected here to let them move
    // right together with their boxes further down.
    QLabel *limitLabels[3];
    label = limitLabels[0] = b.label(p, arr("lblKillLimit1", 2), str("Min. Play Time"), 4440, 600, 1335, 255);
    c.playersMinTimeBox =
        b.text(p, n("txtPlayersMinTime"), label, 5880, 600, 735, 285, str("minimum time played (minutes)"));
    label = limitLabels[1] = b.label(p, arr("lblKillLimit2", 1), str("Min. Games"), 4440, 975, 1335, 255);
    c.playersMinGamesBox = b.text(p, n("txtPlayersMinGames"), label, 5880, 960, 735, 285, str("minimum games played"));
    label = limitLabels[2] = b.label(p, n("lblKillLimit4"), str("Min. Kills"), 4440, 1335, 1335, 255);
    c.playersMinKillsBox = b.text(p, n("txtPlayersMinKills"), label, 5880, 1320, 735, 285, str("Minimum kills"));
    c.useCustomRankCheck = b.check(p, n("ckUseCustomRank"), str("Use Custom Ranking"), 240, 1920, 2295, 255,
                                   str("use a custom ranking template"));
    c.useDatabaseCheck = b.check(p, n("ckUseDatabase"), str("Use Database"), 4920, 1920, 1575, 255,
                                 str("store parsed log data in the database"));
    // This label and the template one are kept in MainControls, unlike most labels, so code
    // elsewhere can reach them along with their boxes.
    c.customRankStartLabel = b.label(p, n("lblCustRank1"), str("Custom Rank Start"), 480, 2160, 1455, 255);
    c.customRankStartBox = b.text(p, n("txtCustomRankStart"), c.customRankStartLabel, 480, 2400, 1335, 285);
    c.customRankTemplateLabel = b.label(p, n("lblCustRank2"), str("Custom Rank Template"), 2040, 2160, 2295, 255);
    c.customRankTemplateBox = b.text(p, n("txtCustomRankTemplate"), c.customRankTemplateLabel, 2040, 2400, 3135, 285,
                                     str("Template used for custom ranking"));
    c.customRankTemplateBrowse =
        b.browse(p, n("cmdBrowse5"), c.customRankTemplateBox, 5160, 2385, str("Browse for custom ranking template"));

    // A box and its browse button belong together: the box ends at 1560 + 2055 = 3615 and the
    // button starts at 3600. Widening one and moving the other by the same amount keeps them
    // joined; an entry missing from either list would pull them apart.
    follow({c.templateFolderBox, c.outputFolderBox, c.databaseFolderBox, c.customRankTemplateBox}, Widens);
    follow({c.templateFolderBrowse, c.outputFolderBrowse, c.databaseFolderBrowse, c.customRankTemplateBrowse,
            c.limitKillTablesCheck, c.playersMinTimeBox, c.playersMinGamesBox, c.playersMinKillsBox,
            c.useDatabaseCheck},
           MovesRight);
    for (QLabel *limit : limitLabels)
        follow(limit, MovesRight);

    // A frame within the page, with its own layout: it widens with the page, and its buttons then
    // move right by the frame's own growth. The headings and check boxes have no entry and keep
    // their places on the left.
    auto *grid = b.frame(p, n("Frame8"), str("Status\\Warning Messages and Logs"), 120, 2880, 6735, 1935);
    follow(grid, Widens);
    const QFont semibold = frameFont();
    b.label(grid, n("Label11"), str("Put To File"), 1800, 240, 1575, 255, Qt::AlignHCenter, semibold);
    b.label(grid, n("Label12"), str("Put To Screen"), 3360, 240, 1815, 255, Qt::AlignHCenter, semibold);
    b.label(grid, n("Label6"), str("Log File"), 240, 480, 1335, 255, Qt::AlignLeft, semibold);
    b.label(grid, n("Label7"), str("Normal"), 1680, 480, 855, 255, Qt::AlignHCenter);
    b.label(grid, n("Label10"), str("Severe"), 2640, 480, 735, 255, Qt::AlignHCenter);
    b.label(grid, n("Label8"), str("Normal"), 3480, 480, 735, 255, Qt::AlignHCenter);
    b.label(grid, n("Label9"), str("Severe"), 4320, 480, 735, 255, Qt::AlignHCenter);

    // One row per log: its label, then the boxes under File Normal, File Severe,
    // Screen Normal and Screen Severe, each named by its row and column.
    const auto row = [&](const char *label, const char *caption, const char *log, int width, int top,
                         QCheckBox *&fileNormal, const char *fileNormalName, QCheckBox *&fileSevere,
                         const char *fileSevereName, QCheckBox *&screenNormal, const char *screenNormalName,
                         QCheckBox *&screenSevere, const char *screenSevereName) {
        b.label(grid, n(label), str(caption), 240, top, width, 255);
        // The boxes have no caption, as the headings above serve for the eye. The accessible name
        // joins row and column instead, for example "Main log: severe messages to file".
        const auto box = [&](const char *name, int left, const char *column) {
            QCheckBox *check = b.check(grid, n(name), QString(), left, top, 255, 255, QString(), gridFont());
            check->setAccessibleName(str(log) + QStringLiteral(": ") + str(column));
            return check;
        };
        // The columns stand 840 twips apart: 2040, 2880, 3720, 4560. The assignments write through
        // the reference parameters straight into MainControls.
        fileNormal = box(fileNormalName, 2040, "normal messages to file");
        fileSevere = box(fileSevereName, 2880, "severe messages to file");
        screenNormal = box(screenNormalName, 3720, "normal messages to screen");
        screenSevere = box(screenSevereName, 4560, "severe messages to screen");
    };
    // The object names are passed in full because they follow no single pattern: Sevr here, Severe
    // in the rows below, Scrn against Scr. The order of the pairs is File Normal, File Severe,
    // Screen Normal, Screen Severe; swapping two would bind a member to the wrong column.
    row("Label2", "Main", "Main log", 855, 840, c.mainLogFileNormal, "ckMainFileNorm", c.mainLogFileSevere,
        "ckMainFileSevr", c.mainLogScreenNormal, "ckMainScrnNorm", c.mainLogScreenSevere, "ckMainScrnSevr");
    row("Label3", "Log Parser", "Log parser log", 1695, 1080, c.logParserFileNormal, "ckLogFileNorm",
        c.logParserFileSevere, "ckLogFileSevere", c.logParserScreenNormal, "ckLogScrNorm", c.logParserScreenSevere,
        "ckLogScrSevere");
    row("Label4", "Template Parser", "Template parser log", 1695, 1320, c.templateParserFileNormal,
        "ckTemplateFileNorm", c.templateParserFileSevere, "ckTemplateFileSevere", c.templateParserScreenNormal,
        "ckTemplateScrNorm", c.templateParserScreenSevere, "ckTemplateScrSevere");
    row("Label5", "Custom Rank Log", "Custom rank log", 1695, 1560, c.customRankFileNormal, "ckRankFileNorm",
        c.customRankFileSevere, "ckRankFileSevere", c.customRankScreenNormal, "ckRankScrNorm", c.customRankScreenSevere,
        "ckRankScrSevere");
    c.clearAllSwitchesButton = b.button(grid, n("cmdClearAll"), str("Clear All"), 5280, 600, 1215, 375);
    c.checkAllSwitchesButton = b.button(grid, n("cmdCheckAll"), str("Check All"), 5280, 1080, 1215, 375);
    follow({c.clearAllSwitchesButton, c.checkAllSwitchesButton}, MovesRight);
}

void buildLogsTab(MainControls &c, Builder &b, QGroupBox *p)
{
    QLabel *hint = b.label(p, n("Label14"),
                           str("Enter a Quake 3 Arena log filename or browse for a file.  To add logs, press ADD.  "
                               "To remove logs, select a log in the Logs selection box and press REMOVE."),
                           240, 240, 6495, 615);
    QLabel *label = b.label(p, n("Label1"), str("Log Filename"), 480, 960, 1575, 255);
    c.logFileBox = b.text(p, n("txtLogFilePath"), label, 480, 1200, 4455, 285, QString(), gridFont());
    c.logFileBrowse = b.browse(p, n("cmdLogFileBrowse"), c.logFileBox, 4920, 1185, str("Browse for logs"));
    c.addLogButton = b.button(p, n("cmdAddLog"), str("Add"), 5400, 1155, 975, 375, str("Add log to parse list"));
    label = b.label(p, n("Label15"), str("Logs"), 480, 1560, 2295, 255);
    // list() knows nothing of labels, so the spoken name and the buddy link that text() would set
    // are given here by hand.
    c.logFilesList = b.list(p, n("lstLogFiles"), spoken(label->text()), 480, 1800, 4815, 2595, gridFont());
    label->setBuddy(c.logFilesList);
    c.removeLogButton =
        b.button(p, n("cmdRemovelog"), str("Remove"), 5400, 1800, 975, 375, str("Remove log from parse list"));
    // The hint is 615 high and therefore wraps; widening it lets its text use the longer lines.
    // Extra height goes to the list alone, since the rest of the page keeps its top position.
    follow({hint, c.logFileBox}, Widens);
    follow({c.logFileBrowse, c.addLogButton, c.removeLogButton}, MovesRight);
    follow(c.logFilesList, Fills);
}

// The page's controls sit in an inner frame, and only that frame follows the page. It never grows,
// so its children need no follow entries. Half of the extra room goes to its left and half above
// it: 200 pixels more width shift it by 100.
void buildGameTab(MainControls &c, Builder &b, QGroupBox *page)
{
    auto *p = b.frame(page, n("Frame10"), QString(), 480, 600, 6015, 3855);
    // A few small boxes: they stay together, in the middle of the page.
    follow(p, Follow{0.5, 0, 0.5, 0});
    b.label(p, n("Label16"), str("In order to be counted in the game statistics, the following criteria must be met:"),
            960, 240, 4695, 495);
    c.gameCompletedCheck = b.check(p, n("ckGameCompleted"), str("Game must be completed"), 1320, 840, 2655, 255);
    QLabel *label = b.label(p, n("Label17"), str("Last Place: "), 1440, 1335, 1335, 255);
    c.lastPlaceBox = b.text(p, n("txtLastPlace"), label, 3120, 1320, 615, 285);
    label = b.label(p, n("Label18"), str("Minimum Players: "), 1440, 1815, 1575, 255);
    c.minPlayersBox = b.text(p, n("txtMinPlayers"), label, 3120, 1800, 615, 285);
    label = b.label(p, n("Label20"), str("Minimum Time: "), 1440, 2280, 1335, 255);
    c.minTimeBox = b.text(p, n("txtMinTime"), label, 3120, 2265, 615, 285);
    // The unit stands after the box.
    c.minTimeBox->setAccessibleName(c.minTimeBox->accessibleName() + QStringLiteral(" (seconds)"));
    b.label(p, n("Label21"), str("seconds"), 3840, 2280, 855, 255);
    label = b.label(p, n("Label19"), str("Minimum Kills: "), 1440, 2775, 1335, 255);
    c.minKillsBox = b.text(p, n("txtMinKills"), label, 3120, 2760, 615, 285);
}

const char *colorHint()
{
    return "To modify a color, click the desired button and choose a color.  Once the desired color is "
           "selected, press the OK button.  The button will now reflect your color choice.";
}

// The left frame stays put, the fun name frame and the file extension move right, and the image
// frame widens. The hint and the preview button keep to the lower edge.
void buildHtmlTab(MainControls &c, Builder &b, QGroupBox *p)
{
    auto *doc = b.frame(p, n("Frame3"), str("Document Colors"), 240, 360, 3015, 2415);
    // Label tops are passed 48 below the button tops, as in 408 and 360: half the difference
    // between a button's 350 and a label's 255, which centres the caption on its button. Keep that
    // offset when adding a row.
    const auto row = [&](const char *label, const char *caption, int width, int labelTop, const char *button,
                         const char *colours, int buttonTop) {
        b.label(doc, n(label), str(caption), 240, labelTop, width, 255);
        return b.colorButton(doc, n(button), str(colours), 2160, buttonTop);
    };
    c.textColorButton = row("Label23", "Text Color: ", 1455, 408, "cmdTextColor", "Text colour", 360);
    c.linkColorButton = row("Label24", "Link Color: ", 1455, 768, "cmdLinkColor", "Link colour", 720);
    c.visitedLinkColorButton =
        row("Label25", "Visited Link Color: ", 1815, 1128, "cmdVLinkColor", "Visited link colour", 1080);
    c.activeLinkColorButton =
        row("Label26", "Active link Color: ", 1815, 1488, "cmdALinkColor", "Active link colour", 1440);
    c.backgroundColorButton = row("Label27", "Background Color: ", 1815, 1848, "cmdBGColor", "Background colour", 1800);

    auto *fun = b.frame(p, n("Frame2"), str("Fun Name Colors"), 3360, 360, 3375, 1455);
    follow(fun, MovesRight);
    // Built row by row, as Tab moves through them; element 6 stands left of element 5.
    const int rows[2][5] = {{0, 1, 2, 3, 4}, {6, 5, 7, 8, 9}};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i) {
            // The element is both the index in nameColorButtons and the number after the caret,
            // while row and i give only the place on screen. In the second row i = 0 yields
            // element 6 at left 240, and i = 1 yields element 5 at left 840, both at top 840. Code
            // using the array can thus index by colour code and ignore the layout.
            const int element = rows[row][i];
            const QString caption = QStringLiteral("^%1").arg(element);
            c.nameColorButtons[element] =
                b.colorButton(fun, arr("cmdNameColor", element), QStringLiteral("Fun name colour ") + caption,
                              240 + 600 * i, 360 + 480 * row, caption);
        }
    }

    QLabel *label = b.label(p, n("Label28"), str("File Extension"), 3960, 2295, 1575, 255);
    c.fileExtensionBox = b.text(p, n("txtFileExtension"), label, 5520, 2280, 735, 285);
    follow({label, c.fileExtensionBox}, MovesRight);
    auto *image = b.frame(p, n("Frame9"), QString(), 240, 2880, 6495, 1095);
    label = b.label(image, n("Label22"), str("Background Image"), 240, 240, 3255, 255);
    c.backgroundImageBox = b.text(image, n("txtBkgndImage"), label, 240, 480, 5655, 315);
    c.backgroundImageBrowse = b.browse(image, n("cmdBkgndImageBrowse"), c.backgroundImageBox, 5880, 480);
    // The box lies inside the image frame, not on the page, so it is entered in that frame's
    // layout. The page widens the frame, and the frame's growth then widens the box.
    follow({image, c.backgroundImageBox}, Widens);
    follow(c.backgroundImageBrowse, MovesRight);
    follow(b.label(p, n("Label52"), str(colorHint()), 240, 4080, 4335, 735), MovesDown);
    c.colorPreviewButton = b.button(p, n("cmdColorPreview"), str("HTML Preview"), 5040, 4320, 1695, 375);
    follow(c.colorPreviewButton, MovesRightAndDown);
}

// The highlight frame takes the page's extra width and height, with its list taking both inside
// it. The column colours move right beside it, and the controls underneath move down, so the gaps
// between them stay as specified.
void buildKillTablesTab(MainControls &c, Builder &b, QGroupBox *p)
{
    auto *levels = b.frame(p, n("Frame11"), str("Customize Highlight Levels"), 240, 240, 4335, 2295);
    QLabel *label = b.label(levels, n("Label32"), str("Rank Percentile"), 960, 420, 1695, 255);
    c.hiliteLevelBox = b.text(levels, n("txtMinHiliteLevel"), label, 2640, 405, 615, 285);
    c.addHiliteLevelButton = b.button(levels, n("Command4"), str("Add"), 3360, 360, 855, 375);
    c.hiliteLevelsView = b.listView(levels, n("lvwHiliteLevels"), str("Highlight levels"), str("Minimum Level"),
                                    str("Color Code"), 120, 840, 3135, 1215);
    c.removeHiliteLevelButton = b.button(levels, n("cmdRemoveHiLiteLevel"), str("Remove"), 3360, 840, 855, 375);
    follow(levels, Fills);
    // The label is still "Rank Percentile" here; the variable is given another label further down,
    // so this call has to come before that.
    follow({label, c.hiliteLevelBox, c.addHiliteLevelButton, c.removeHiliteLevelButton}, MovesRight);
    follow(c.hiliteLevelsView, Fills);

    auto *columns = b.frame(p, n("Frame4"), str("Column Colors"), 4800, 240, 1935, 2655);
    follow(columns, MovesRight);
    const char *labels[3] = {"Label29", "Label30", "Label31"};
    for (int i = 0; i < 3; ++i) {
        // Captions and spoken names count from 1, array index and object name from 0: i = 2 gives
        // "Column 3", cmdColumnColor_2 and a button at top 600 + 600 * 2 = 1800.
        b.label(columns, n(labels[i]), QStringLiteral("Column %1").arg(i + 1), 240, 360 + 600 * i, 1455, 255,
                Qt::AlignHCenter);
        c.columnColorButtons[i] =
            b.colorButton(columns, arr("cmdColumnColor", i), QStringLiteral("Kill table column %1 colour").arg(i + 1),
                          720, 600 + 600 * i);
    }

    label = b.label(p, n("Label33"), str("Minimum Highlight Value"), 240, 2760, 2295, 255);
    c.minHiliteValueBox = b.text(p, n("txtMinHiLiteValue"), label, 2520, 2760, 615, 285);
    // The hint label is created inside the list, as nothing else refers to it. It says the same as
    // the one on the HTML tab, at the same place.
    follow({label, c.minHiliteValueBox, b.label(p, n("Label53"), str(colorHint()), 240, 4080, 4335, 735)}, MovesDown);
    c.killTablePreviewButton = b.button(p, n("cmdKillPreview"), str("HTML Preview"), 5040, 4320, 1695, 375);
    follow(c.killTablePreviewButton, MovesRightAndDown);
}

// Three list editors fill the upper half and the lower left, four single template boxes the lower
// right. Two lambdas build them, so editors stay alike and differ only in texts, names, position
// and share of the growth.
void buildTemplatesTab(MainControls &c, Builder &b, QGroupBox *p)
{
    const QString browseTip = str("Browse for custom ranking template");
    // Filled by position in the calls below, so the order of the fields matters: most are plain
    // strings, and the compiler would not notice two of them exchanged.
    struct Editor {
        const char *frame;
        const char *caption;
        const char *kind;
        int left, top;
        const char *label;
        int labelWidth;
        const char *text, *browse, *add, *list, *remove;
        Follow how; // the three share the page's growth
    };
    const auto editor = [&](const Editor &e, QLineEdit *&text, QPushButton *&browse, QPushButton *&add,
                            QListWidget *&list, QPushButton *&remove) {
        auto *f = b.frame(p, n(e.frame), str(e.caption), e.left, e.top, 3255, 2175);
        QLabel *label = b.label(f, n(e.label), str("Template"), 120, 360, e.labelWidth, 255);
        text = b.text(f, n(e.text), label, 120, 600, 1695, 285);
        // Three editors alike on one tab: each control says which list it is for.
        const QString kind = str(e.kind);
        // Replaces the name "Template" that text() took from the label, and has to come before
        // browse(), which copies it: the button is then called "Browse for Main template" and not
        // just "Browse for Template".
        text->setAccessibleName(kind + QStringLiteral(" template"));
        browse = b.browse(f, n(e.browse), text, 1800, 600, browseTip);
        add = b.button(f, n(e.add), str("Add"), 2280, 600, 855, 375);
        add->setAccessibleName(QStringLiteral("Add ") + kind.toLower() + QStringLiteral(" template"));
        list = b.list(f, n(e.list), str(e.caption), 120, 960, 2055, 1035);
        remove = b.button(f, n(e.remove), str("Remove"), 2280, 1080, 855, 375);
        remove->setAccessibleName(QStringLiteral("Remove ") + kind.toLower() + QStringLiteral(" template"));
        // The frame takes its share of the page's growth; the three calls after it divide the
        // frame's own growth among its children.
        follow(f, e.how);
        follow(text, Widens);
        follow({browse, add, remove}, MovesRight);
        follow(list, Fills);
    };
    // The shares add up across the page. With 200 pixels more width, Main widens by 100 while Map
    // moves by 100 and widens by 100, so the gap between them holds and Map's right edge moves the
    // full 200. Main and Game divide the height in the same way.
    editor({"Frame5", "Main Templates", "Main", 240, 240, "Label34", 1215, "txtTemplate", "cmdBrsTemplate",
            "cmdAddMainTemplate", "lstTemplates", "cmdRemoveMainTemplate", Follow{0, 0.5, 0, 0.5}},
           c.mainTemplateBox, c.mainTemplateBrowse, c.addMainTemplateButton, c.mainTemplatesList,
           c.removeMainTemplateButton);
    editor({"Frame6", "Map Templates", "Map", 3600, 240, "Label35", 1575, "txtMapTemplate", "cmdBrowseMaps",
            "cmdAddMapTemplate", "lstMapTemplates", "cmdRemoveMapTemplate", Follow{0.5, 0.5, 0, 0.5}},
           c.mapTemplateBox, c.mapTemplateBrowse, c.addMapTemplateButton, c.mapTemplatesList,
           c.removeMapTemplateButton);
    editor({"Frame7", "Game Templates", "Game", 240, 2520, "Label36", 1575, "txtGameTemplate", "cmdBrsGame",
            "cmdAddGameTemplate", "lstGameTemplates", "cmdRemoveGameTemplate", Follow{0, 0.5, 0.5, 0.5}},
           c.gameTemplateBox, c.gameTemplateBrowse, c.addGameTemplateButton, c.gameTemplatesList,
           c.removeGameTemplateButton);

    // Label tops are 240 above the box tops, as in 2520 and 2760. The references bind the finished
    // controls to MainControls, as in the editor lambda.
    const auto single = [&](const char *label, const char *caption, int labelTop, int labelWidth, const char *textName,
                            QLineEdit *&text, const char *browseName, QPushButton *&browse, int top) {
        QLabel *labelled = b.label(p, n(label), str(caption), 3840, labelTop, labelWidth, 255);
        text = b.text(p, n(textName), labelled, 3840, top, 2655, 285);
        browse = b.browse(p, n(browseName), text, 6480, top, browseTip);
        // Beside the game templates, in the page's right half.
        follow(labelled, Follow{0.5, 0, 0.5, 0});
        // Moved by half and widened by half, the box's right edge travels the full extra width,
        // which is why the browse button below has a left share of 1. The top share of 0.5 equals
        // that of the game templates frame, so both stay level.
        follow(text, Follow{0.5, 0.5, 0.5, 0});
        follow(browse, Follow{1, 0, 0.5, 0});
    };
    single("Label37", "Game list Template", 2520, 2415, "txtGameListTemplate", c.gameListTemplateBox, "cmdBrsGameList",
           c.gameListTemplateBrowse, 2760);
    single("Label39", "Player Template", 3120, 1935, "txtPLayerTemplate", c.playerTemplateBox, "cmdBrwsPlayers",
           c.playerTemplateBrowse, 3360);
    single("Label42", "Last Game Template", 3720, 2175, "txtLastGameTemplate", c.lastGameTemplateBox,
           "cmdBrowseLastGame", c.lastGameTemplateBrowse, 3960);
    single("Label38", "Game List Loop Template", 4320, 2415, "txtGameListLoopTemplate", c.gameListLoopTemplateBox,
           "cmdBrowseGameListLoop", c.gameListLoopTemplateBrowse, 4560);
}

// The two boxes divide the extra width: with 200 pixels more, the first widens by 100, the second
// moves by 100 and widens by 100, and the buttons move by 200. The list below takes the full width
// and all of the height.
void buildUserVarsTab(MainControls &c, Builder &b, QGroupBox *p)
{
    QLabel *label = b.label(p, n("Label40"), str("Variable"), 480, 240, 1455, 255);
    c.variableNameBox = b.text(p, n("txtVariable"), label, 480, 480, 1815, 285);
    label = b.label(p, n("Label41"), str("Value"), 2400, 240, 1455, 255);
    c.variableValueBox = b.text(p, n("txtValue"), label, 2400, 480, 1815, 285);
    c.addUserVarButton = b.button(p, n("cmdAddUserVar"), str("Add"), 4320, 360, 975, 375);
    c.removeUserVarButton = b.button(p, n("cmdRemoveUserVar"), str("Remove"), 5400, 360, 975, 375);
    c.userVarsView =
        b.listView(p, n("lvwUserVars"), str("User variables"), str("Variable"), str("Value"), 480, 840, 5895, 3615);
    follow(c.variableNameBox, Follow{0, 0.5, 0, 0});
    // At this point the label is the one for "Value", which has to move with its box. The
    // "Variable" label starts at the left edge and needs no entry.
    follow({label, c.variableValueBox}, Follow{0.5, 0.5, 0, 0});
    follow({c.addUserVarButton, c.removeUserVarButton}, MovesRight);
    follow(c.userVarsView, Fills);
}

void buildAboutTab(MainControls &c, Builder &b, QTabWidget *tabs)
{
    // The controls of this tab sit on the tab control itself; the page stands where
    // the tab control's page area is, so positions are taken relative to it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1Page_%1").arg(tabs->count()));
    // The box layout below resizes the picture with the page, and scaled contents stretch the
    // image to fit. The captions are not part of that layout and stay at their fixed places on top
    // of it.
    auto *picture = b.place(new QLabel(page), n("Image1"), 0, 0, PageWidth, PageHeight);
    picture->setPixmap(QPixmap(statsPagePicture()));
    picture->setAccessibleName(QStringLiteral("A generated statistics page"));
    picture->setScaledContents(true);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(picture);

    const QColor white(Qt::white);
    const QColor light(0xE0, 0xE0, 0xE0);
    // The last field is optional: a row that leaves it out gets a null pointer, and its label is
    // then reachable only by object name. Adding a caption takes just another row in the table.
    struct Caption {
        const char *name;
        const char *text;
        QColor color;
        qreal size;
        int weight;
        int l, t, w, h;
        QLabel **into = nullptr; // the member that keeps the label, if any
    };
    const Caption captions[] = {
        {"Label43", "Ludomark's Rosterpilot", white, 15.75, 600, 240, 1440, 6615, 615},
        {"Label44", "For Quake 3 Arena", light, 14.25, 600, 360, 1680, 3375, 375},
        {"lblSplashVersion", "Version ", light, 14.25, 600, 4680, 1680, 2295, 375, &c.splashVersionLabel},
        {"Label46", "- Parse Quake 3 Arena Log Files", white, 9, 400, 1080, 2280, 5775, 255},
        {"Label47", "- Generate Numerous Statistics", white, 9, 400, 1080, 2520, 5775, 255},
        {"Label48", "- Define Custom Ranking Rules", white, 9, 400, 1080, 2760, 5775, 255},
        {"Label49", "- Create Any File Format", white, 9, 400, 1080, 3000, 5775, 255},
        {"Label50", "- Create User Defined Variables", white, 9, 400, 1080, 3240, 5775, 255},
        {"Label51", "- Template Based - Extremely Flexible", white, 9, 400, 1080, 3480, 5775, 255},
        // Laid out 375 high, reaching below the tab control; one line is what shows.
        {"Label45", "Based on the Scorekeep Log Parser\\Stats Generator", light, 9, 400, 120, 5160, 5775, 255},
    };
    for (const Caption &caption : captions) {
        // The table holds positions on the tab control; subtracting the page's corner makes them
        // relative to the page. The first caption at 240, 1440 lands at 190, 1015.
        auto *lbl =
            b.label(page, n(caption.name), str(caption.text), caption.l - PageLeft, caption.t - PageTop, caption.w,
                    caption.h, Qt::AlignLeft, fonts::named(fonts::Copperplate, caption.size, caption.weight));
        // label() turns wrapping on from a height of 490, which would apply to the first caption
        // with its 615. These captions are single lines, so it is switched off for all of them.
        lbl->setWordWrap(false);
        lbl->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = lbl->palette();
        pal.setColor(QPalette::WindowText, caption.color);
        lbl->setPalette(pal);
        // The picture covers the whole page, so the captions have to be above it in the stacking
        // order to be seen.
        lbl->raise();
        if (caption.into)
            *caption.into = lbl;
    }
    tabs->addTab(page, QString::fromUtf8("&About"));
}

// Menus and actions belong to the window through the menu bar; MainControls only points to them.
// Nothing is connected here: the entries get their names, captions, shortcuts and first check
// marks, and their effect is up to the code that uses MainControls.
void buildMenus(MainControls &c, QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // One of the two parents is given and the other is null: the bar for a top menu, a menu for a
    // submenu. The name goes to the menu and to its action alike, so a search by object name finds
    // either.
    auto menu = [](QMenuBar *parentBar, QMenu *parentMenu, const char *name, const char *caption) {
        QMenu *m = parentBar ? parentBar->addMenu(str(caption)) : parentMenu->addMenu(str(caption));
        m->setObjectName(n(name));
        m->menuAction()->setObjectName(n(name));
        return m;
    };
    // Without the last argument the key sequence is empty, which leaves the entry without a
    // shortcut.
    auto entry = [](QMenu *m, const char *name, const char *caption, const QKeySequence &keys = {}) {
        QAction *a = m->addAction(str(caption));
        a->setObjectName(n(name));
        a->setShortcut(keys);
        return a;
    };
    auto separator = [](QMenu *m, const char *name) { m->addSeparator()->setObjectName(n(name)); };

    QMenu *file = menu(bar, nullptr, "mnuFile", "&File");
    c.openFolderEntry = entry(file, "mnuFileOpen", "&Open Engine Folder...", QKeySequence(Qt::CTRL | Qt::Key_O));
    c.recentFoldersMenu = menu(nullptr, file, "mnuFileRecent", "Open &Recent");
    c.saveEntry = entry(file, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    c.fileShowChanges = entry(file, "mnuFileChanges", "Show C&hanges...", QKeySequence(Qt::CTRL | Qt::Key_D));
    c.filePreviousVersions = entry(file, "mnuFileVersions", "Pre&vious Versions...");
    separator(file, "sp7");
    c.printEntry = entry(file, "mnuFilePrint", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    c.restoreDefaultsEntry = entry(file, "mnuFileDefaults", "&Restore Defaults", QKeySequence(Qt::CTRL | Qt::Key_R));
    separator(file, "sp8");
    c.fileCheckSettings = entry(file, "fileCheckSettings", "Check Settin&gs...", QKeySequence(Qt::Key_F6));
    c.createStatsEntry = entry(file, "mnuFileGenerate", "&Create Stats", QKeySequence(Qt::Key_F5));
    separator(file, "sp6");
    c.exitEntry = entry(file, "mnuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));

    c.editMenu = menu(bar, nullptr, "mnuEdit", "&Edit");
    c.cutEntry = entry(c.editMenu, "mnuEditCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    c.copyEntry = entry(c.editMenu, "mnuEditCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    c.pasteEntry = entry(c.editMenu, "mnuEditPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    c.selectAllEntry = entry(c.editMenu, "mnuEditSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A));
    separator(c.editMenu, "spFind");
    c.mnuEditFind = entry(c.editMenu, "mnuEditFind", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F));

    c.viewMenu = menu(bar, nullptr, "mnuView", "&View");
    c.statusBarEntry = entry(c.viewMenu, "mnViewStatusBar", "Status Bar");
    c.statusBarEntry->setCheckable(true);
    c.statusBarEntry->setChecked(true);
    separator(c.viewMenu, "sp10");
    // The order has to match the pages added in build(), because tabMenuEntries is indexed by tab
    // number: entry 4 is Kill Tables here as it is there. A new page needs its row at the same
    // position and a larger array and loop bound.
    const char *tabEntries[8][2] = {
        {"mnuVuewMain", "&Main"},
        {"mnuViewLogs", "Q3A &Logs"},
        {"mnuViewGame", "&Game"},
        {"mnuViewHTML", "&HTML"},
        {"mnuViewKillTables", "&Kill Tables"},
        {"mnuViewTemplates", "&Templates"},
        {"mnuViewUserVars", "&User Variables"},
        {"mnuViewAbout", "&About"},
    };
    for (int tab = 0; tab < 8; ++tab) {
        c.tabMenuEntries[tab] = entry(c.viewMenu, tabEntries[tab][0], tabEntries[tab][1]);
        c.tabMenuEntries[tab]->setCheckable(true);
    }
    // Matches the page that build() opens on, About with index 7. No action group ties the entries
    // together here, so checking one does not clear the others; change this index together with
    // the one in build().
    c.tabMenuEntries[7]->setChecked(true);
    separator(c.viewMenu, "sp2");
    c.messageLogsMenu = menu(nullptr, c.viewMenu, "mnuViewLog", "Message &Logs");
    c.customRankLogEntry = entry(c.messageLogsMenu, "mnuViewLogCustRank", "&Custom Rank");
    c.mainLogEntry = entry(c.messageLogsMenu, "mnuViewLogMain", "&Main");
    c.logParserLogEntry = entry(c.messageLogsMenu, "mnuViewLogLogParser", "&Log Parser");
    c.templateParserLogEntry = entry(c.messageLogsMenu, "mnuViewLogTemplateParser", "&Template Parser");
    separator(c.messageLogsMenu, "s2");
    c.deleteLogsEntry = entry(c.messageLogsMenu, "mnuViewLogsDelete", "&Delete Logs");
    c.engineOutputEntry = entry(c.viewMenu, "mnuViewEngineOutput", "Engine &Output");

    QMenu *help = menu(bar, nullptr, "mnuHelp", "&Help");
    c.quickStartEntry = entry(help, "mnuHelpQuickStart", "&Quick Start Guide");
    separator(help, "s1");
    c.updateCheckEntry = entry(help, "mnuHelpUpdate", "Check For &Updates...");
    c.feedbackEntry = entry(help, "mnuHelpFeedback", "Submit &Feedback...");
    c.bugReportEntry = entry(help, "mnuHelpBugs", "Post A &Bug Report...");
    separator(help, "sp4");
    c.makerSiteEntry = entry(help, "mnuHelpLudomark", "&Visit  Ludomark...");
    separator(help, "sp9");
    c.engineSiteEntry = entry(help, "mnuHelpScorekeepHome", "Visit Scorekeep Home...");
    separator(help, "sp5");
    c.aboutEntry = entry(help, "mnuHelpAbout", "&About...");
}

// The first panel has a fixed width and is not kept in MainControls; the second takes the rest of
// the bar and is where status text goes. setStatusBar() hands the bar to the window.
void buildStatusBar(MainControls &c, QMainWindow *window)
{
    auto *bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("StatBar"));
    bar->setSizeGripEnabled(false);
    bar->setFont(labelFont());
    bar->setFixedHeight(twips::toPixels(StatusBarHeight));
    auto *panel1 = new QLabel(bar);
    panel1->setObjectName(QStringLiteral("StatBarPanel1"));
    panel1->setFixedWidth(twips::toPixels(1610));
    c.statusBarWidget = bar;
    auto *panel2 = new QLabel(bar);
    panel2->setObjectName(QStringLiteral("StatBarPanel2"));
    // Plain text keeps a message that contains angle brackets from being read as markup.
    panel2->setTextFormat(Qt::PlainText);
    bar->addWidget(panel1);
    bar->addWidget(panel2, 1);
    c.statusTextPanel = panel2;
    window->setStatusBar(bar);
}

} // namespace

// Fills MainControls with pointers to controls that the window owns through Qt's parent chain, so
// they are valid only as long as the window lives. The central widget comes first, then the
// panels, the pages, the menus and the status bar.
void build(QMainWindow *window, MainControls &c)
{
    window->setFont(baseFont());
    // From a pixmap: an icon made from a file name probes every image plugin for its format.
    window->setWindowIcon(QIcon(QPixmap(programIcon())));
    Builder b;

    auto *central = new QWidget(window);
    central->setObjectName(QStringLiteral("frmMainClient"));
    // The central widget gets its specified size before any child is placed, the same size that is
    // passed to its layout below as the base for growth.
    central->resize(twips::size(ClientWidth, PanelsHeight));
    window->setCentralWidget(central);

    QFrame *left = buildLeftPanel(c, b, central);
    auto *right = b.place(new QFrame(central), n("Picture2"), 1680, 0, 7125, 5455);
    TabControl *tabs = b.place(new TabControl(right), n("SSTab1"), 0, 0, TabsWidth, TabsHeight);
    // The specified size is the least the window takes; widened or made taller,
    // the right panel takes the room and the left one its height.
    new AnchoredLayout(central, central, twips::size(ClientWidth, PanelsHeight));
    follow(left, GrowsDown);
    // Two levels in one call: the right panel grows with the central widget, and the tab control
    // with the right panel. The tab control's growth is in turn what the pages' layouts measure.
    follow({right, tabs}, Fills);
    c.tabControl = tabs;
    tabs->tabBar()->setFont(baseFont());

    // The order of these calls sets the tab numbers, from 0 for Main to 6 for User Vars. The
    // number passed to addPage() only names the frame and skips 1, so it must not be taken for a
    // tab index.
    buildMainTab(c, b, addPage(b, tabs, 0, QString::fromUtf8("&Main")));
    buildLogsTab(c, b, addPage(b, tabs, 2, QString::fromUtf8("&Q3A Logs")));
    buildGameTab(c, b, addPage(b, tabs, 3, QString::fromUtf8("&Game")));
    buildHtmlTab(c, b, addPage(b, tabs, 4, QString::fromUtf8("HTM&L")));
    buildKillTablesTab(c, b, addPage(b, tabs, 5, QString::fromUtf8("&Kill Tables")));
    buildTemplatesTab(c, b, addPage(b, tabs, 6, QString::fromUtf8("&Templates")));
    buildUserVarsTab(c, b, addPage(b, tabs, 7, QString::fromUtf8("&User Vars")));
    // Added without addPage(), as this page holds a picture in place of a frame. Coming last, it
    // gets index 7, which the next call opens and the View menu marks as checked.
    buildAboutTab(c, b, tabs);
    tabs->setCurrentIndex(7);

    buildMenus(c, window);
    buildStatusBar(c, window);
}

} // namespace mainwindowlayout
