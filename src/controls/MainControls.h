#pragma once

#include <array>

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
// builder. Each member carries the control's object name, which tests and
// accessibility tools find it by;
// cmdNameColor[3] is the control named "cmdNameColor_3".
struct MainControls {
    // Buttons beside the tabs.
    QPushButton *cmdMakeStats = nullptr;
    QPushButton *cmdDefaults = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    TabControl *SSTab1 = nullptr;

    // Main tab.
    QLineEdit *txtTimeFormat = nullptr;
    QLineEdit *txtSrcPath = nullptr;
    QPushButton *cmdBrowse2 = nullptr;
    QLineEdit *txtDestPath = nullptr;
    QPushButton *cmdBrowse3 = nullptr;
    QLineEdit *txtDbPath = nullptr;
    QPushButton *cmdBrowse4 = nullptr;
    QCheckBox *ckLimitKillTables = nullptr;
    QLineEdit *txtPlayersMinTime = nullptr;
    QLineEdit *txtPlayersMinGames = nullptr;
    QLineEdit *txtPlayersMinKills = nullptr;
    QCheckBox *ckUseCustomRank = nullptr;
    QCheckBox *ckUseDatabase = nullptr;
    QLabel *lblCustRank1 = nullptr;
    QLineEdit *txtCustomRankStart = nullptr;
    QLabel *lblCustRank2 = nullptr;
    QLineEdit *txtCustomRankTemplate = nullptr;
    QPushButton *cmdBrowse5 = nullptr;
    // The message grid, one row per log.
    QCheckBox *ckMainFileNorm = nullptr;
    QCheckBox *ckMainScrnNorm = nullptr;
    QCheckBox *ckMainFileSevr = nullptr;
    QCheckBox *ckMainScrnSevr = nullptr;
    QCheckBox *ckLogFileNorm = nullptr;
    QCheckBox *ckLogScrNorm = nullptr;
    QCheckBox *ckLogFileSevere = nullptr;
    QCheckBox *ckLogScrSevere = nullptr;
    QCheckBox *ckTemplateFileNorm = nullptr;
    QCheckBox *ckTemplateScrNorm = nullptr;
    QCheckBox *ckTemplateFileSevere = nullptr;
    QCheckBox *ckTemplateScrSevere = nullptr;
    QCheckBox *ckRankFileNorm = nullptr;
    QCheckBox *ckRankScrNorm = nullptr;
    QCheckBox *ckRankFileSevere = nullptr;
    QCheckBox *ckRankScrSevere = nullptr;
    QPushButton *cmdClearAll = nullptr;
    QPushButton *cmdCheckAll = nullptr;

    // Q3A Logs tab.
    QLineEdit *txtLogFilePath = nullptr;
    QPushButton *cmdLogFileBrowse = nullptr;
    QPushButton *cmdAddLog = nullptr;
    QListWidget *lstLogFiles = nullptr;
    QPushButton *cmdRemovelog = nullptr;

    // Game tab.
    QCheckBox *ckGameCompleted = nullptr;
    QLineEdit *txtLastPlace = nullptr;
    QLineEdit *txtMinPlayers = nullptr;
    QLineEdit *txtMinTime = nullptr;
    QLineEdit *txtMinKills = nullptr;

    // HTML tab.
    ColorButton *cmdTextColor = nullptr;
    ColorButton *cmdLinkColor = nullptr;
    ColorButton *cmdVLinkColor = nullptr;
    ColorButton *cmdALinkColor = nullptr;
    ColorButton *cmdBGColor = nullptr;
    std::array<ColorButton *, 10> cmdNameColor{};
    QLineEdit *txtFileExtension = nullptr;
    QLineEdit *txtBkgndImage = nullptr;
    QPushButton *cmdBkgndImageBrowse = nullptr;
    QPushButton *cmdColorPreview = nullptr;

    // Kill Tables tab.
    QLineEdit *txtMinHiliteLevel = nullptr;
    QPushButton *Command4 = nullptr;
    QTreeWidget *lvwHiliteLevels = nullptr;
    QPushButton *cmdRemoveHiLiteLevel = nullptr;
    std::array<ColorButton *, 3> cmdColumnColor{};
    QLineEdit *txtMinHiLiteValue = nullptr;
    QPushButton *cmdKillPreview = nullptr;

    // Templates tab.
    QLineEdit *txtTemplate = nullptr;
    QPushButton *cmdBrsTemplate = nullptr;
    QPushButton *cmdAddMainTemplate = nullptr;
    QListWidget *lstTemplates = nullptr;
    QPushButton *cmdRemoveMainTemplate = nullptr;
    QLineEdit *txtMapTemplate = nullptr;
    QPushButton *cmdBrowseMaps = nullptr;
    QPushButton *cmdAddMapTemplate = nullptr;
    QListWidget *lstMapTemplates = nullptr;
    QPushButton *cmdRemoveMapTemplate = nullptr;
    QLineEdit *txtGameTemplate = nullptr;
    QPushButton *cmdBrsGame = nullptr;
    QPushButton *cmdAddGameTemplate = nullptr;
    QListWidget *lstGameTemplates = nullptr;
    QPushButton *cmdRemoveGameTemplate = nullptr;
    QLineEdit *txtGameListTemplate = nullptr;
    QPushButton *cmdBrsGameList = nullptr;
    QLineEdit *txtPLayerTemplate = nullptr;
    QPushButton *cmdBrwsPlayers = nullptr;
    QLineEdit *txtLastGameTemplate = nullptr;
    QPushButton *cmdBrowseLastGame = nullptr;
    QLineEdit *txtGameListLoopTemplate = nullptr;
    QPushButton *cmdBrowseGameListLoop = nullptr;

    // User Vars tab.
    QLineEdit *txtVariable = nullptr;
    QLineEdit *txtValue = nullptr;
    QPushButton *cmdAddUserVar = nullptr;
    QPushButton *cmdRemoveUserVar = nullptr;
    QTreeWidget *lvwUserVars = nullptr;

    // About tab.
    QLabel *lblSplashVersion = nullptr;

    // File menu.
    QAction *mnuFileOpen = nullptr;
    QMenu *mnuFileRecent = nullptr; // filled each time it opens
    QAction *mnuFileSave = nullptr;
    QAction *mnuFileChanges = nullptr;
    QAction *mnuFileVersions = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFileDefaults = nullptr;
    QAction *fileCheckSettings = nullptr;
    QAction *mnuFileGenerate = nullptr;
    QAction *mnuFileExit = nullptr;
    // Edit menu.
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditSelectAll = nullptr;
    QAction *mnuEditFind = nullptr;
    // View menu; the tab entries in the order of the tabs.
    QMenu *mnuView = nullptr;
    QAction *mnViewStatusBar = nullptr;
    std::array<QAction *, 8> tabMenuEntries{};
    QMenu *mnuViewLog = nullptr;
    QAction *mnuViewLogCustRank = nullptr;
    QAction *mnuViewLogMain = nullptr;
    QAction *mnuViewLogLogParser = nullptr;
    QAction *mnuViewLogTemplateParser = nullptr;
    QAction *mnuViewLogsDelete = nullptr;
    QAction *mnuViewEngineOutput = nullptr;
    // Help menu.
    QAction *mnuHelpQuickStart = nullptr;
    QAction *mnuHelpUpdate = nullptr;
    QAction *mnuHelpFeedback = nullptr;
    QAction *mnuHelpBugs = nullptr;
    QAction *mnuHelpLudomark = nullptr;
    QAction *mnuHelpScorekeepHome = nullptr;
    QAction *mnuHelpAbout = nullptr;

    QStatusBar *StatBar = nullptr;
    QLabel *StatBarPanel2 = nullptr;
};
