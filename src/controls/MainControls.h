/*
 * Holds pointers to the controls of the main window, grouped by tab and menu, in one struct. Every
 * pointer starts as null, those in the arrays included, so a control can be used only after its
 * member has been set. The struct has no destructor and deletes nothing, and a copy of it points
 * to the same controls.
 */
#pragma once

#include <array>

// Pointers need no more than these declarations; a file that calls a control's methods includes
// its header itself.
class ColorButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class TabControl;

// The main window's controls that the program works with, filled by the layout
// builder. Each member is named for what it holds; its control keeps the object name, which tests and
// accessibility tools find it by;
// nameColorButtons[3] is the control named "cmdNameColor_3".
struct MainControls {
    // Buttons beside the tabs.
    QPushButton *createStatsButton = nullptr;
    QPushButton *restoreDefaultsButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *exitButton = nullptr;

    TabControl *tabControl = nullptr;

    // Main tab.
    QLineEdit *timeFormatBox = nullptr;
    // A box and the Browse button with the same stem in its name belong together; the other tabs
    // keep to this pairing.
    QLineEdit *templateFolderBox = nullptr;
    QPushButton *templateFolderBrowse = nullptr;
    QLineEdit *outputFolderBox = nullptr;
    QPushButton *outputFolderBrowse = nullptr;
    QLineEdit *databaseFolderBox = nullptr;
    QPushButton *databaseFolderBrowse = nullptr;
    QCheckBox *limitKillTablesCheck = nullptr;
    QLineEdit *playersMinTimeBox = nullptr;
    QLineEdit *playersMinGamesBox = nullptr;
    QLineEdit *playersMinKillsBox = nullptr;
    QCheckBox *useCustomRankCheck = nullptr;
    QCheckBox *useDatabaseCheck = nullptr;
    // Of all the boxes, only the two for the custom rank have their labels here as well, so code
    // can reach label and box together.
    QLabel *customRankStartLabel = nullptr;
    QLineEdit *customRankStartBox = nullptr;
    QLabel *customRankTemplateLabel = nullptr;
    QLineEdit *customRankTemplateBox = nullptr;
    QPushButton *customRankTemplateBrowse = nullptr;
    // The message grid, one row per log.
    QCheckBox *mainLogFileNormal = nullptr;
    // Each log has four members in the same order: file normal, screen normal, file severe, screen
    // severe. Four logs make sixteen boxes, and a further log needs four more.
    QCheckBox *mainLogScreenNormal = nullptr;
    QCheckBox *mainLogFileSevere = nullptr;
    QCheckBox *mainLogScreenSevere = nullptr;
    QCheckBox *logParserFileNormal = nullptr;
    QCheckBox *logParserScreenNormal = nullptr;
    QCheckBox *logParserFileSevere = nullptr;
    QCheckBox *logParserScreenSevere = nullptr;
    QCheckBox *templateParserFileNormal = nullptr;
    QCheckBox *templateParserScreenNormal = nullptr;
    QCheckBox *templateParserFileSevere = nullptr;
    QCheckBox *templateParserScreenSevere = nullptr;
    QCheckBox *customRankFileNormal = nullptr;
    QCheckBox *customRankScreenNormal = nullptr;
    QCheckBox *customRankFileSevere = nullptr;
    QCheckBox *customRankScreenSevere = nullptr;
    QPushButton *clearAllSwitchesButton = nullptr;
    QPushButton *checkAllSwitchesButton = nullptr;

    // Q3A Logs tab.
    QLineEdit *logFileBox = nullptr;
    QPushButton *logFileBrowse = nullptr;
    QPushButton *addLogButton = nullptr;
    QListWidget *logFilesList = nullptr;
    QPushButton *removeLogButton = nullptr;

    // Game tab.
    QCheckBox *gameCompletedCheck = nullptr;
    QLineEdit *lastPlaceBox = nullptr;
    QLineEdit *minPlayersBox = nullptr;
    QLineEdit *minTimeBox = nullptr;
    QLineEdit *minKillsBox = nullptr;

    // HTML tab.
    ColorButton *textColorButton = nullptr;
    // A ColorButton stores its colour number itself, so these five have no text box beside them.
    ColorButton *linkColorButton = nullptr;
    ColorButton *visitedLinkColorButton = nullptr;
    ColorButton *activeLinkColorButton = nullptr;
    ColorButton *backgroundColorButton = nullptr;
    // Valid indexes are 0 to 9. The braces set all ten pointers to null, which std::array would
    // not do by itself.
    std::array<ColorButton *, 10> nameColorButtons{};
    QLineEdit *fileExtensionBox = nullptr;
    QLineEdit *backgroundImageBox = nullptr;
    QPushButton *backgroundImageBrowse = nullptr;
    QPushButton *colorPreviewButton = nullptr;

    // Kill Tables tab.
    QLineEdit *hiliteLevelBox = nullptr;
    QPushButton *addHiliteLevelButton = nullptr;
    // A tree widget can show several columns in a row, which a list widget cannot; userVarsView
    // has the same type.
    QTreeWidget *hiliteLevelsView = nullptr;
    QPushButton *removeHiliteLevelButton = nullptr;
    std::array<ColorButton *, 3> columnColorButtons{};
    QLineEdit *minHiliteValueBox = nullptr;
    QPushButton *killTablePreviewButton = nullptr;

    // Templates tab.
    QLineEdit *mainTemplateBox = nullptr;
    QPushButton *mainTemplateBrowse = nullptr;
    QPushButton *addMainTemplateButton = nullptr;
    // Main, map and game templates each have five members: box, Browse, Add, list and Remove. A
    // list can hold many entries, the box one line.
    QListWidget *mainTemplatesList = nullptr;
    QPushButton *removeMainTemplateButton = nullptr;
    QLineEdit *mapTemplateBox = nullptr;
    QPushButton *mapTemplateBrowse = nullptr;
    QPushButton *addMapTemplateButton = nullptr;
    QListWidget *mapTemplatesList = nullptr;
    QPushButton *removeMapTemplateButton = nullptr;
    QLineEdit *gameTemplateBox = nullptr;
    QPushButton *gameTemplateBrowse = nullptr;
    QPushButton *addGameTemplateButton = nullptr;
    QListWidget *gameTemplatesList = nullptr;
    QPushButton *removeGameTemplateButton = nullptr;
    // From here on a template has only its box and its Browse button, with no list, so there is
    // one text for each.
    QLineEdit *gameListTemplateBox = nullptr;
    QPushButton *gameListTemplateBrowse = nullptr;
    QLineEdit *playerTemplateBox = nullptr;
    QPushButton *playerTemplateBrowse = nullptr;
    QLineEdit *lastGameTemplateBox = nullptr;
    QPushButton *lastGameTemplateBrowse = nullptr;
    QLineEdit *gameListLoopTemplateBox = nullptr;
    QPushButton *gameListLoopTemplateBrowse = nullptr;

    // User Vars tab.
    QLineEdit *variableNameBox = nullptr;
    QLineEdit *variableValueBox = nullptr;
    QPushButton *addUserVarButton = nullptr;
    QPushButton *removeUserVarButton = nullptr;
    QTreeWidget *userVarsView = nullptr;

    // About tab.
    QLabel *splashVersionLabel = nullptr;

    // File menu.
    QAction *openFolderEntry = nullptr;
    QMenu *recentFoldersMenu = nullptr; // filled each time it opens
    // Save, Restore Defaults, Create Stats and Exit exist twice, as buttons beside the tabs and as
    // entries here. They are separate objects, so a change such as disabling one has to reach
    // both.
    QAction *saveEntry = nullptr;
    QAction *fileShowChanges = nullptr;
    QAction *filePreviousVersions = nullptr;
    QAction *printEntry = nullptr;
    QAction *restoreDefaultsEntry = nullptr;
    QAction *fileCheckSettings = nullptr;
    QAction *createStatsEntry = nullptr;
    QAction *exitEntry = nullptr;
    // Edit menu.
    QMenu *editMenu = nullptr;
    QAction *cutEntry = nullptr;
    QAction *copyEntry = nullptr;
    QAction *pasteEntry = nullptr;
    QAction *selectAllEntry = nullptr;
    QAction *mnuEditFind = nullptr;
    // View menu; the tab entries in the order of the tabs.
    QMenu *viewMenu = nullptr;
    QAction *statusBarEntry = nullptr;
    // One entry for each of the eight tabs, Main to About, at indexes 0 to 7. Adding or moving a
    // tab means changing this array too.
    std::array<QAction *, 8> tabMenuEntries{};
    QMenu *messageLogsMenu = nullptr;
    QAction *customRankLogEntry = nullptr;
    QAction *mainLogEntry = nullptr;
    QAction *logParserLogEntry = nullptr;
    QAction *templateParserLogEntry = nullptr;
    QAction *deleteLogsEntry = nullptr;
    QAction *engineOutputEntry = nullptr;
    // Help menu.
    QAction *quickStartEntry = nullptr;
    QAction *updateCheckEntry = nullptr;
    QAction *feedbackEntry = nullptr;
    QAction *bugReportEntry = nullptr;
    QAction *makerSiteEntry = nullptr;
    QAction *engineSiteEntry = nullptr;
    QAction *aboutEntry = nullptr;

    QStatusBar *statusBarWidget = nullptr;
    QLabel *statusTextPanel = nullptr;
};
