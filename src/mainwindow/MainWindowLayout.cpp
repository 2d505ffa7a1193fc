#include "mainwindow/MainWindowLayout.h"

#include "mainwindow/ColorButton.h"
#include "mainwindow/Controls.h"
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

namespace mainwindowlayout {

QString emblemPicture() { return QStringLiteral(":/emblem.jpg"); }
QString statsPagePicture() { return QStringLiteral(":/statspage.jpg"); }
QString programIcon() { return QStringLiteral(":/rosterpilot.png"); }

namespace {

// The page rectangle of every tab within the tab control, in twips.
constexpr int PageLeft = 50;
constexpr int PageTop = 425;
constexpr int PageWidth = 6950;
constexpr int PageHeight = 4935;

QFont baseFont() { return fonts::named(fonts::Tahoma, 8.25); }
QFont labelFont() { return fonts::named(fonts::Copperplate, 8.25, 300); }
QFont frameFont() { return fonts::named(fonts::Copperplate, 8.25, 600); }
QFont buttonFont() { return fonts::named(fonts::Copperplate, 9, 300); }
QFont gridFont() { return fonts::named(fonts::SansSerif, 8.25); }

QString str(const char *text) { return QString::fromUtf8(text); }

// Small builders: every control gets its name, font and twip geometry in one place.
struct Builder {
    template <class W> W *place(W *w, const QString &name, int l, int t, int wd, int h)
    {
        w->setObjectName(name);
        w->setGeometry(twips::rect(l, t, wd, h));
        return w;
    }

    QLabel *label(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w,
                  int h, Qt::Alignment align = Qt::AlignLeft, const QFont &font = labelFont())
    {
        auto *lbl = place(new QLabel(caption, parent), name, l, t, w, h);
        lbl->setFont(font);
        lbl->setTextFormat(Qt::PlainText);
        lbl->setAlignment(align | Qt::AlignTop);
        // A caption taller than one line wraps within the label's width.
        lbl->setWordWrap(h >= 2 * 255 - 20);
        return lbl;
    }

    QLineEdit *text(QWidget *parent, const QString &name, int l, int t, int w, int h,
                    const QString &toolTip = {}, const QFont &font = baseFont())
    {
        auto *edit = place(new QLineEdit(parent), name, l, t, w, h);
        edit->setFont(font);
        edit->setToolTip(toolTip);
        return edit;
    }

    QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int l, int t,
                        int w, int h, const QString &toolTip = {})
    {
        auto *btn = place(new QPushButton(caption, parent), name, l, t, w, h);
        btn->setFont(buttonFont());
        btn->setToolTip(toolTip);
        btn->setAutoDefault(false);
        return btn;
    }

    ColorButton *colorButton(QWidget *parent, const QString &name, int l, int t,
                             const QString &caption = {})
    {
        auto *btn = place(new ColorButton(parent), name, l, t, 500, 350);
        btn->setText(caption);
        btn->setFont(buttonFont());
        btn->setAutoDefault(false);
        return btn;
    }

    QCheckBox *check(QWidget *parent, const QString &name, const QString &caption, int l, int t,
                     int w, int h, const QString &toolTip = {}, const QFont &font = labelFont())
    {
        auto *box = place(new QCheckBox(caption, parent), name, l, t, w, h);
        box->setFont(font);
        box->setToolTip(toolTip);
        return box;
    }

    QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w,
                     int h)
    {
        auto *box = place(new QGroupBox(caption, parent), name, l, t, w, h);
        box->setFont(frameFont());
        return box;
    }

    QListWidget *list(QWidget *parent, const QString &name, int l, int t, int w, int h,
                      const QFont &font = baseFont())
    {
        auto *lst = place(new QListWidget(parent), name, l, t, w, h);
        lst->setFont(font);
        return lst;
    }

    QTreeWidget *listView(QWidget *parent, const QString &name, const QString &first,
                          const QString &second, int l, int t, int w, int h)
    {
        auto *lvw = place(new QTreeWidget(parent), name, l, t, w, h);
        lvw->setFont(baseFont());
        lvw->setColumnCount(2);
        lvw->setHeaderLabels({first, second});
        lvw->setRootIsDecorated(false);
        lvw->setItemsExpandable(false);
        lvw->setUniformRowHeights(true);
        lvw->setAllColumnsShowFocus(true);
        lvw->header()->setStretchLastSection(false);
        lvw->header()->setSectionsMovable(false);
        lvw->setColumnWidth(0, twips::toPixels(1440));
        lvw->setColumnWidth(1, twips::toPixels(1440));
        return lvw;
    }
};

QString arr(const char *base, int index) { return controls::arrayName(QString::fromLatin1(base), index); }
QString n(const char *name) { return QString::fromLatin1(name); }

// A caption-less frame of the Frame1 array filling one tab page.
QGroupBox *addPage(Builder &b, QTabWidget *tabs, int frameIndex, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1Page_%1").arg(tabs->count()));
    auto *frame = b.frame(page, arr("Frame1", frameIndex), QString(), 0, 0, PageWidth, PageHeight);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(frame);
    tabs->addTab(page, caption);
    return frame;
}

void buildLeftPanel(Builder &b, QWidget *central)
{
    auto *panel = b.place(new QFrame(central), n("Picture1"), 0, 0, 1635, 5455);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);

    auto *emblem = b.place(new QLabel(panel), n("Image2"), 240, 240, 1095, 1410);
    emblem->setPixmap(QPixmap(emblemPicture()));
    emblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    b.button(panel, n("cmdMakeStats"), str("&Create Stats"), 0, 3960, 1575, 360);
    b.button(panel, n("cmdDefaults"), str("&Defaults"), 0, 4320, 1575, 360);
    b.button(panel, n("cmdSave"), str("&Save"), 0, 4680, 1575, 360);
    b.button(panel, n("cmdClose"), str("E&xit"), 0, 5040, 1575, 360);
}

void buildMainTab(Builder &b, QGroupBox *p)
{
    b.label(p, arr("Label13", 5), str("Time Format"), 120, 240, 1215, 255);
    b.text(p, n("txtTimeFormat"), 1560, 225, 855, 285, str("Format of the time display"));
    b.label(p, arr("Label13", 0), str("Template Path"), 120, 623, 1455, 255);
    b.text(p, n("txtSrcPath"), 1560, 608, 2055, 285, str("Template directory"));
    b.button(p, n("cmdBrowse2"), str("..."), 3600, 600, 345, 300, str("Browse for template directory"));
    b.label(p, arr("Label13", 7), str("Output Path"), 120, 983, 1215, 255);
    b.text(p, n("txtDestPath"), 1560, 968, 2055, 285, str("Output directory"));
    b.button(p, n("cmdBrowse3"), str("..."), 3600, 960, 345, 300, str("Browse for output directory"));
    b.label(p, arr("Label13", 6), str("Database Path"), 120, 1335, 1455, 255);
    b.text(p, n("txtDbPath"), 1560, 1320, 2055, 285, str("database directory"));
    b.button(p, n("cmdBrowse4"), str("..."), 3600, 1312, 345, 300, str("browse for database directory"));
    b.check(p, n("ckLimitKillTables"), str("Limit Overall Kill Tables"), 4080, 240, 2655, 255,
            str("Apply limits to the overall kill tables"));
    b.label(p, arr("lblKillLimit1", 2), str("Min. Play Time"), 4440, 600, 1335, 255);
    b.text(p, n("txtPlayersMinTime"), 5880, 600, 735, 285, str("minimum time played (minutes)"));
    b.label(p, arr("lblKillLimit2", 1), str("Min. Games"), 4440, 975, 1335, 255);
    b.text(p, n("txtPlayersMinGames"), 5880, 960, 735, 285, str("minimum games played"));
    b.label(p, n("lblKillLimit4"), str("Min. Kills"), 4440, 1335, 1335, 255);
    b.text(p, n("txtPlayersMinKills"), 5880, 1320, 735, 285, str("Minimum kills"));
    b.check(p, n("ckUseCustomRank"), str("Use Custom Ranking"), 240, 1920, 2295, 255,
            str("use a custom ranking template"));
    b.check(p, n("ckUseDatabase"), str("Use Database"), 4920, 1920, 1575, 255,
            str("store parsed log data in the database"));
    b.label(p, n("lblCustRank1"), str("Custom Rank Start"), 480, 2160, 1455, 255);
    b.text(p, n("txtCustomRankStart"), 480, 2400, 1335, 285);
    b.label(p, n("lblCustRank2"), str("Custom Rank Template"), 2040, 2160, 2295, 255);
    b.text(p, n("txtCustomRankTemplate"), 2040, 2400, 3135, 285, str("Template used for custom ranking"));
    b.button(p, n("cmdBrowse5"), str("..."), 5160, 2385, 345, 300, str("Browse for custom ranking template"));

    auto *grid = b.frame(p, n("Frame8"), str("Status\\Warning Messages and Logs"), 120, 2880, 6735, 1935);
    const QFont semibold = frameFont();
    b.label(grid, n("Label11"), str("Put To File"), 1800, 240, 1575, 255, Qt::AlignHCenter, semibold);
    b.label(grid, n("Label12"), str("Put To Screen"), 3360, 240, 1815, 255, Qt::AlignHCenter, semibold);
    b.label(grid, n("Label6"), str("Log File"), 240, 480, 1335, 255, Qt::AlignLeft, semibold);
    b.label(grid, n("Label7"), str("Normal"), 1680, 480, 855, 255, Qt::AlignHCenter);
    b.label(grid, n("Label10"), str("Severe"), 2640, 480, 735, 255, Qt::AlignHCenter);
    b.label(grid, n("Label8"), str("Normal"), 3480, 480, 735, 255, Qt::AlignHCenter);
    b.label(grid, n("Label9"), str("Severe"), 4320, 480, 735, 255, Qt::AlignHCenter);

    struct Row {
        const char *label;
        const char *caption;
        int width;
        int top;
        const char *boxes[4];
    };
    const Row rows[] = {
        {"Label2", "Main", 855, 840, {"ckMainFileNorm", "ckMainFileSevr", "ckMainScrnNorm", "ckMainScrnSevr"}},
        {"Label3", "Log Parser", 1695, 1080, {"ckLogFileNorm", "ckLogFileSevere", "ckLogScrNorm", "ckLogScrSevere"}},
        {"Label4", "Template Parser", 1695, 1320,
         {"ckTemplateFileNorm", "ckTemplateFileSevere", "ckTemplateScrNorm", "ckTemplateScrSevere"}},
        {"Label5", "Custom Rank Log", 1695, 1560,
         {"ckRankFileNorm", "ckRankFileSevere", "ckRankScrNorm", "ckRankScrSevere"}},
    };
    const int columns[4] = {2040, 2880, 3720, 4560};
    for (const Row &row : rows) {
        b.label(grid, n(row.label), str(row.caption), 240, row.top, row.width, 255);
        for (int c = 0; c < 4; ++c)
            b.check(grid, n(row.boxes[c]), QString(), columns[c], row.top, 255, 255, QString(), gridFont());
    }
    b.button(grid, n("cmdClearAll"), str("Clear All"), 5280, 600, 1215, 375);
    b.button(grid, n("cmdCheckAll"), str("Check All"), 5280, 1080, 1215, 375);
}

void buildLogsTab(Builder &b, QGroupBox *p)
{
    b.label(p, n("Label14"),
            str("Enter a Quake 3 Arena log filename or browse for a file.  To add logs, press ADD.  "
                "To remove logs, select a log in the Logs selection box and press REMOVE."),
            240, 240, 6495, 615);
    b.label(p, n("Label1"), str("Log Filename"), 480, 960, 1575, 255);
    b.text(p, n("txtLogFilePath"), 480, 1200, 4455, 285, QString(), gridFont());
    b.button(p, n("cmdLogFileBrowse"), str("..."), 4920, 1185, 345, 300, str("Browse for logs"));
    b.button(p, n("cmdAddLog"), str("Add"), 5400, 1155, 975, 375, str("Add log to parse list"));
    b.label(p, n("Label15"), str("Logs"), 480, 1560, 2295, 255);
    b.list(p, n("lstLogFiles"), 480, 1800, 4815, 2595, gridFont());
    b.button(p, n("cmdRemovelog"), str("Remove"), 5400, 1800, 975, 375, str("Remove log from parse list"));
}

void buildGameTab(Builder &b, QGroupBox *page)
{
    auto *p = b.frame(page, n("Frame10"), QString(), 480, 600, 6015, 3855);
    b.label(p, n("Label16"),
            str("In order to be counted in the game statistics, the following criteria must be met:"), 960,
            240, 4695, 495);
    b.check(p, n("ckGameCompleted"), str("Game must be completed"), 1320, 840, 2655, 255);
    b.label(p, n("Label17"), str("Last Place: "), 1440, 1335, 1335, 255);
    b.text(p, n("txtLastPlace"), 3120, 1320, 615, 285);
    b.label(p, n("Label18"), str("Minimum Players: "), 1440, 1815, 1575, 255);
    b.text(p, n("txtMinPlayers"), 3120, 1800, 615, 285);
    b.label(p, n("Label20"), str("Minimum Time: "), 1440, 2280, 1335, 255);
    b.text(p, n("txtMinTime"), 3120, 2265, 615, 285);
    b.label(p, n("Label21"), str("seconds"), 3840, 2280, 855, 255);
    b.label(p, n("Label19"), str("Minimum Kills: "), 1440, 2775, 1335, 255);
    b.text(p, n("txtMinKills"), 3120, 2760, 615, 285);
}

const char *colorHint()
{
    return "To modify a color, click the desired button and choose a color.  Once the desired color is "
           "selected, press the OK button.  The button will now reflect your color choice.";
}

void buildHtmlTab(Builder &b, QGroupBox *p)
{
    auto *doc = b.frame(p, n("Frame3"), str("Document Colors"), 240, 360, 3015, 2415);
    struct Row {
        const char *label;
        const char *caption;
        int width;
        int labelTop;
        const char *button;
        int buttonTop;
    };
    const Row rows[] = {
        {"Label23", "Text Color: ", 1455, 408, "cmdTextColor", 360},
        {"Label24", "Link Color: ", 1455, 768, "cmdLinkColor", 720},
        {"Label25", "Visited Link Color: ", 1815, 1128, "cmdVLinkColor", 1080},
        {"Label26", "Active link Color: ", 1815, 1488, "cmdALinkColor", 1440},
        {"Label27", "Background Color: ", 1815, 1848, "cmdBGColor", 1800},
    };
    for (const Row &row : rows) {
        b.label(doc, n(row.label), str(row.caption), 240, row.labelTop, row.width, 255);
        b.colorButton(doc, n(row.button), 2160, row.buttonTop);
    }

    auto *fun = b.frame(p, n("Frame2"), str("Fun Name Colors"), 3360, 360, 3375, 1455);
    const int firstRow[5] = {0, 1, 2, 3, 4};
    const int secondRow[5] = {6, 5, 7, 8, 9};
    for (int i = 0; i < 5; ++i) {
        const int left = 240 + 600 * i;
        b.colorButton(fun, arr("cmdNameColor", firstRow[i]), left, 360,
                      QStringLiteral("^%1").arg(firstRow[i]));
        b.colorButton(fun, arr("cmdNameColor", secondRow[i]), left, 840,
                      QStringLiteral("^%1").arg(secondRow[i]));
    }

    b.label(p, n("Label28"), str("File Extension"), 3960, 2295, 1575, 255);
    b.text(p, n("txtFileExtension"), 5520, 2280, 735, 285);
    auto *image = b.frame(p, n("Frame9"), QString(), 240, 2880, 6495, 1095);
    b.label(image, n("Label22"), str("Background Image"), 240, 240, 3255, 255);
    b.text(image, n("txtBkgndImage"), 240, 480, 5655, 315);
    b.button(image, n("cmdBkgndImageBrowse"), str("..."), 5880, 480, 345, 300);
    b.label(p, n("Label52"), str(colorHint()), 240, 4080, 4335, 735);
    b.button(p, n("cmdColorPreview"), str("HTML Preview"), 5040, 4320, 1695, 375);
}

void buildKillTablesTab(Builder &b, QGroupBox *p)
{
    auto *levels = b.frame(p, n("Frame11"), str("Customize Highlight Levels"), 240, 240, 4335, 2295);
    b.label(levels, n("Label32"), str("Rank Percentile"), 960, 420, 1695, 255);
    b.text(levels, n("txtMinHiliteLevel"), 2640, 405, 615, 285);
    b.button(levels, n("Command4"), str("Add"), 3360, 360, 855, 375);
    b.listView(levels, n("lvwHiliteLevels"), str("Minimum Level"), str("Color Code"), 120, 840, 3135, 1215);
    b.button(levels, n("cmdRemoveHiLiteLevel"), str("Remove"), 3360, 840, 855, 375);

    auto *columns = b.frame(p, n("Frame4"), str("Column Colors"), 4800, 240, 1935, 2655);
    const char *labels[3] = {"Label29", "Label30", "Label31"};
    for (int i = 0; i < 3; ++i) {
        b.label(columns, n(labels[i]), QStringLiteral("Column %1").arg(i + 1), 240, 360 + 600 * i, 1455, 255,
                Qt::AlignHCenter);
        b.colorButton(columns, arr("cmdColumnColor", i), 720, 600 + 600 * i);
    }

    b.label(p, n("Label33"), str("Minimum Highlight Value"), 240, 2760, 2295, 255);
    b.text(p, n("txtMinHiLiteValue"), 2520, 2760, 615, 285);
    b.label(p, n("Label53"), str(colorHint()), 240, 4080, 4335, 735);
    b.button(p, n("cmdKillPreview"), str("HTML Preview"), 5040, 4320, 1695, 375);
}

void buildTemplatesTab(Builder &b, QGroupBox *p)
{
    const QString browseTip = str("Browse for custom ranking template");
    struct Editor {
        const char *frame;
        const char *caption;
        int left, top;
        const char *label;
        int labelWidth;
        const char *text, *browse, *add, *list, *remove;
    };
    const Editor editors[] = {
        {"Frame5", "Main Templates", 240, 240, "Label34", 1215, "txtTemplate", "cmdBrsTemplate",
         "cmdAddMainTemplate", "lstTemplates", "cmdRemoveMainTemplate"},
        {"Frame6", "Map Templates", 3600, 240, "Label35", 1575, "txtMapTemplate", "cmdBrowseMaps",
         "cmdAddMapTemplate", "lstMapTemplates", "cmdRemoveMapTemplate"},
        {"Frame7", "Game Templates", 240, 2520, "Label36", 1575, "txtGameTemplate", "cmdBrsGame",
         "cmdAddGameTemplate", "lstGameTemplates", "cmdRemoveGameTemplate"},
    };
    for (const Editor &e : editors) {
        auto *f = b.frame(p, n(e.frame), str(e.caption), e.left, e.top, 3255, 2175);
        b.label(f, n(e.label), str("Template"), 120, 360, e.labelWidth, 255);
        b.text(f, n(e.text), 120, 600, 1695, 285);
        b.button(f, n(e.browse), str("..."), 1800, 600, 345, 300, browseTip);
        b.button(f, n(e.add), str("Add"), 2280, 600, 855, 375);
        b.list(f, n(e.list), 120, 960, 2055, 1035);
        b.button(f, n(e.remove), str("Remove"), 2280, 1080, 855, 375);
    }

    struct Single {
        const char *label;
        const char *caption;
        int labelTop, labelWidth;
        const char *text, *browse;
        int top;
    };
    const Single singles[] = {
        {"Label37", "Game list Template", 2520, 2415, "txtGameListTemplate", "cmdBrsGameList", 2760},
        {"Label39", "Player Template", 3120, 1935, "txtPLayerTemplate", "cmdBrwsPlayers", 3360},
        {"Label42", "Last Game Template", 3720, 2175, "txtLastGameTemplate", "cmdBrowseLastGame", 3960},
        {"Label38", "Game List Loop Template", 4320, 2415, "txtGameListLoopTemplate", "cmdBrowseGameListLoop",
         4560},
    };
    for (const Single &s : singles) {
        b.label(p, n(s.label), str(s.caption), 3840, s.labelTop, s.labelWidth, 255);
        b.text(p, n(s.text), 3840, s.top, 2655, 285);
        b.button(p, n(s.browse), str("..."), 6480, s.top, 345, 300, browseTip);
    }
}

void buildUserVarsTab(Builder &b, QGroupBox *p)
{
    b.label(p, n("Label40"), str("Variable"), 480, 240, 1455, 255);
    b.text(p, n("txtVariable"), 480, 480, 1815, 285);
    b.label(p, n("Label41"), str("Value"), 2400, 240, 1455, 255);
    b.text(p, n("txtValue"), 2400, 480, 1815, 285);
    b.button(p, n("cmdAddUserVar"), str("Add"), 4320, 360, 975, 375);
    b.button(p, n("cmdRemoveUserVar"), str("Remove"), 5400, 360, 975, 375);
    b.listView(p, n("lvwUserVars"), str("Variable"), str("Value"), 480, 840, 5895, 3615);
}

void buildAboutTab(Builder &b, QTabWidget *tabs)
{
    // The controls of this tab sit on the tab control itself; the page stands where
    // the tab control's page area is, so positions are taken relative to it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1Page_%1").arg(tabs->count()));
    auto *picture = b.place(new QLabel(page), n("Image1"), 0, 0, PageWidth, PageHeight);
    picture->setPixmap(QPixmap(statsPagePicture()));
    picture->setScaledContents(true);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(picture);

    const QColor white(Qt::white);
    const QColor light(0xE0, 0xE0, 0xE0);
    struct Caption {
        const char *name;
        const char *text;
        QColor color;
        qreal size;
        int weight;
        int l, t, w, h;
    };
    const Caption captions[] = {
        {"Label43", "Ludomark's Rosterpilot", white, 15.75, 600, 240, 1440, 6615, 615},
        {"Label44", "For Quake 3 Arena", light, 14.25, 600, 360, 1680, 3375, 375},
        {"lblSplashVersion", "Version ", light, 14.25, 600, 4680, 1680, 2295, 375},
        {"Label46", "- Parse Quake 3 Arena Log Files", white, 9, 400, 1080, 2280, 5775, 255},
        {"Label47", "- Generate Numerous Statistics", white, 9, 400, 1080, 2520, 5775, 255},
        {"Label48", "- Define Custom Ranking Rules", white, 9, 400, 1080, 2760, 5775, 255},
        {"Label49", "- Create Any File Format", white, 9, 400, 1080, 3000, 5775, 255},
        {"Label50", "- Create User Defined Variables", white, 9, 400, 1080, 3240, 5775, 255},
        {"Label51", "- Template Based - Extremely Flexible", white, 9, 400, 1080, 3480, 5775, 255},
        // Designed 375 high, reaching below the tab control; one line is what shows.
        {"Label45", "Based on the Scorekeep Log Parser\\Stats Generator", light, 9, 400, 120, 5160, 5775, 255},
    };
    for (const Caption &c : captions) {
        auto *lbl = b.label(page, n(c.name), str(c.text), c.l - PageLeft, c.t - PageTop, c.w, c.h,
                            Qt::AlignLeft, fonts::named(fonts::Copperplate, c.size, c.weight));
        lbl->setWordWrap(false);
        lbl->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = lbl->palette();
        pal.setColor(QPalette::WindowText, c.color);
        lbl->setPalette(pal);
        lbl->raise();
    }
    tabs->addTab(page, QString::fromUtf8("&About"));
}

void buildMenus(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    auto menu = [](QMenuBar *parentBar, QMenu *parentMenu, const char *name, const char *caption) {
        QMenu *m = parentBar ? parentBar->addMenu(str(caption)) : parentMenu->addMenu(str(caption));
        m->setObjectName(n(name));
        m->menuAction()->setObjectName(n(name));
        return m;
    };
    auto entry = [](QMenu *m, const char *name, const char *caption, const QKeySequence &keys = {}) {
        QAction *a = m->addAction(str(caption));
        a->setObjectName(n(name));
        a->setShortcut(keys);
        return a;
    };
    auto separator = [](QMenu *m, const char *name) { m->addSeparator()->setObjectName(n(name)); };

    QMenu *file = menu(bar, nullptr, "mnuFile", "&File");
    entry(file, "mnuFileOpen", "&Open Config File", QKeySequence(Qt::CTRL | Qt::Key_O))->setEnabled(false);
    entry(file, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    separator(file, "sp7");
    entry(file, "mnuFilePrint", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    entry(file, "mnuFileDefaults", "&Restore Defaults", QKeySequence(Qt::CTRL | Qt::Key_R));
    separator(file, "sp8");
    entry(file, "mnuFileGenerate", "&Create Stats", QKeySequence(Qt::Key_F5));
    separator(file, "sp6");
    entry(file, "mnuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *edit = menu(bar, nullptr, "mnuEdit", "&Edit");
    entry(edit, "mnuEditCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    entry(edit, "mnuEditCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    entry(edit, "mnuEditPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    entry(edit, "mnuEditSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu *view = menu(bar, nullptr, "mnuView", "&View");
    QAction *statusBar = entry(view, "mnViewStatusBar", "Status Bar");
    statusBar->setCheckable(true);
    statusBar->setChecked(true);
    separator(view, "sp10");
    const char *tabEntries[8][2] = {
        {"mnuVuewMain", "&Main"},       {"mnuViewLogs", "Q3A &Logs"},
        {"mnuViewGame", "&Game"},       {"mnuViewHTML", "&HTML"},
        {"mnuViewKillTables", "&Kill Tables"}, {"mnuViewTemplates", "&Templates"},
        {"mnuViewUserVars", "&User Variables"}, {"mnuViewAbout", "&About"},
    };
    for (const auto &e : tabEntries) {
        QAction *a = entry(view, e[0], e[1]);
        a->setCheckable(true);
    }
    view->findChild<QAction *>(n("mnuViewAbout"))->setChecked(true);
    separator(view, "sp2");
    QMenu *logs = menu(nullptr, view, "mnuViewLog", "Message &Logs");
    entry(logs, "mnuViewLogCustRank", "&Custom Rank");
    entry(logs, "mnuViewLogMain", "&Main");
    entry(logs, "mnuViewLogLogParser", "&Log Parser");
    entry(logs, "mnuViewLogTemplateParser", "&Template Parser");
    separator(logs, "s2");
    entry(logs, "mnuViewLogsDelete", "&Delete Logs");
    entry(view, "mnuViewEngineOutput", "Engine &Output");

    QMenu *help = menu(bar, nullptr, "mnuHelp", "&Help");
    entry(help, "mnuHelpQuickStart", "&Quick Start Guide");
    separator(help, "s1");
    entry(help, "mnuHelpUpdate", "Check For &Updates...");
    entry(help, "mnuHelpFeedback", "Submit &Feedback...");
    entry(help, "mnuHelpBugs", "Post A &Bug Report...");
    separator(help, "sp4");
    entry(help, "mnuHelpLudomark", "&Visit  Ludomark...");
    separator(help, "sp9");
    entry(help, "mnuHelpScorekeepHome", "Visit Scorekeep Home...");
    separator(help, "sp5");
    entry(help, "mnuHelpAbout", "&About...");
}

void buildStatusBar(QMainWindow *window)
{
    auto *bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("StatBar"));
    bar->setSizeGripEnabled(false);
    bar->setFont(labelFont());
    bar->setFixedHeight(twips::toPixels(StatusBarHeight));
    auto *panel1 = new QLabel(bar);
    panel1->setObjectName(QStringLiteral("StatBarPanel1"));
    panel1->setFixedWidth(twips::toPixels(1610));
    auto *panel2 = new QLabel(bar);
    panel2->setObjectName(QStringLiteral("StatBarPanel2"));
    panel2->setTextFormat(Qt::PlainText);
    bar->addWidget(panel1);
    bar->addWidget(panel2, 1);
    window->setStatusBar(bar);
}

} // namespace

void build(QMainWindow *window)
{
    window->setFont(baseFont());
    // From a pixmap: an icon made from a file name probes every image plugin for its format.
    window->setWindowIcon(QIcon(QPixmap(programIcon())));
    Builder b;

    auto *central = new QWidget(window);
    central->setObjectName(QStringLiteral("frmMainClient"));
    central->setFixedSize(twips::size(ClientWidth, PanelsHeight));
    window->setCentralWidget(central);

    buildLeftPanel(b, central);
    auto *right = b.place(new QFrame(central), n("Picture2"), 1680, 0, 7125, 5455);
    QTabWidget *tabs = b.place(new TabControl(right), n("SSTab1"), 0, 0, 7050, 5400);
    tabs->tabBar()->setFont(baseFont());

    buildMainTab(b, addPage(b, tabs, 0, QString::fromUtf8("&Main")));
    buildLogsTab(b, addPage(b, tabs, 2, QString::fromUtf8("&Q3A Logs")));
    buildGameTab(b, addPage(b, tabs, 3, QString::fromUtf8("&Game")));
    buildHtmlTab(b, addPage(b, tabs, 4, QString::fromUtf8("HTM&L")));
    buildKillTablesTab(b, addPage(b, tabs, 5, QString::fromUtf8("&Kill Tables")));
    buildTemplatesTab(b, addPage(b, tabs, 6, QString::fromUtf8("&Templates")));
    buildUserVarsTab(b, addPage(b, tabs, 7, QString::fromUtf8("&User Vars")));
    buildAboutTab(b, tabs);
    tabs->setCurrentIndex(7);

    buildMenus(window);
    buildStatusBar(window);
}

} // namespace mainwindowlayout
