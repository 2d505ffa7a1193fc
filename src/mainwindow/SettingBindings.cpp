/*
 * Connects the settings of the schema to the controls that show them. bind walks schema::keys()
 * and hands each key to bindOne, which picks the control by key.id and calls the factory for that
 * kind of control; the factory then picks the codec by key.form. A setting therefore needs both a
 * case here and a form that its factory accepts, or the program stops while binding. The controls
 * have to exist before the call, since the codecs keep pointers to them.
 */
#include "mainwindow/SettingBindings.h"

#include "controls/MainControls.h"

#include <QListWidget>
#include <QTreeWidget>

namespace settingbindings {

namespace {

using schema::Setting;
using namespace settingcodecs;

// The one place that names the control of each setting.
std::unique_ptr<SettingCodec> bindOne(const schema::Key &key, const MainControls &c)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a Setting added without a case.
    switch (key.id) {
    case Setting::LimitKillTables:
        return forCheckBox(key, c.limitKillTablesCheck);
    case Setting::PlayersMinTime:
        return forTextBox(key, c.playersMinTimeBox);
    case Setting::PlayersMinGames:
        return forTextBox(key, c.playersMinGamesBox);
    case Setting::PlayersMinKills:
        return forTextBox(key, c.playersMinKillsBox);
    case Setting::TimeFormat:
        return forTextBox(key, c.timeFormatBox);
    case Setting::UseCustomRank:
        return forCheckBox(key, c.useCustomRankCheck);
    case Setting::CustomRankStart:
        return forTextBox(key, c.customRankStartBox);
    case Setting::CustomRankTemplate:
        return forTextBox(key, c.customRankTemplateBox);
    case Setting::SrcPath:
        return forTextBox(key, c.templateFolderBox);
    case Setting::DestPath:
        return forTextBox(key, c.outputFolderBox);
    case Setting::DbPath:
        return forTextBox(key, c.databaseFolderBox);
    case Setting::UseDatabase:
        return forCheckBox(key, c.useDatabaseCheck);
    // The boxes of bits 1, 2, 4 and 8.
    case Setting::MainLog:
        // The boxes go in by position, lowest bit first, so swapping two of them would swap their
        // bits in the file. A stored 5 is 1 + 4 and checks the two file boxes.
        return forLogMask(key,
                          {c.mainLogFileNormal, c.mainLogScreenNormal, c.mainLogFileSevere, c.mainLogScreenSevere});
    case Setting::LogParserLog:
        return forLogMask(
            key, {c.logParserFileNormal, c.logParserScreenNormal, c.logParserFileSevere, c.logParserScreenSevere});
    case Setting::TemplateParserLog:
        return forLogMask(key, {c.templateParserFileNormal, c.templateParserScreenNormal, c.templateParserFileSevere,
                                c.templateParserScreenSevere});
    case Setting::CustomRankLog:
        return forLogMask(
            key, {c.customRankFileNormal, c.customRankScreenNormal, c.customRankFileSevere, c.customRankScreenSevere});
    case Setting::LogPaths:
        // The type of the control picks the overload of forList: a QListWidget shows the entries
        // alone, a QTreeWidget also a paired key.
        return forList(key, c.logFilesList);
    case Setting::MinPlayers:
        return forTextBox(key, c.minPlayersBox);
    case Setting::MinTime:
        return forTextBox(key, c.minTimeBox);
    case Setting::MinKills:
        return forTextBox(key, c.minKillsBox);
    case Setting::GameComplete:
        return forCheckBox(key, c.gameCompletedCheck);
    case Setting::LastPlace:
        return forTextBox(key, c.lastPlaceBox);
    case Setting::TextColor:
        return forColorButton(key, c.textColorButton);
    case Setting::LinkColor:
        return forColorButton(key, c.linkColorButton);
    case Setting::VLinkColor:
        return forColorButton(key, c.visitedLinkColorButton);
    case Setting::ALinkColor:
        return forColorButton(key, c.activeLinkColorButton);
    case Setting::BgColor:
        return forColorButton(key, c.backgroundColorButton);
    case Setting::BgImage:
        return forTextBox(key, c.backgroundImageBox);
    case Setting::FileExtension:
        return forTextBox(key, c.fileExtensionBox);
    case Setting::NameColor:
        // Several keys can share this id; key.element tells them apart and must be a valid index
        // into the buttons.
        return forColorButton(key, c.nameColorButtons.at(key.element));
    case Setting::MinHilite:
        return forTextBox(key, c.minHiliteValueBox);
    case Setting::HiliteLevels:
        return forList(key, c.hiliteLevelsView);
    case Setting::ColumnColor:
        return forColorButton(key, c.columnColorButtons.at(key.element));
    case Setting::MainTemplates:
        return forList(key, c.mainTemplatesList);
    case Setting::MapTemplates:
        return forList(key, c.mapTemplatesList);
    case Setting::GameTemplates:
        return forList(key, c.gameTemplatesList);
    case Setting::GameListTemplate:
        return forTextBox(key, c.gameListTemplateBox);
    case Setting::GameListLoopTemplate:
        return forTextBox(key, c.gameListLoopTemplateBox);
    case Setting::LastGameTemplate:
        return forTextBox(key, c.lastGameTemplateBox);
    case Setting::PlayerTemplate:
        return forTextBox(key, c.playerTemplateBox);
    }
    // Reached only when no case matched. qFatal ends the program, so no empty codec gets into the
    // list.
    qFatal("setting %s has no control", qPrintable(key.key));
}

} // namespace

// Call it once per set of controls: binding a text box creates a LongValueBox on it, and a second
// call would add another.
std::vector<std::unique_ptr<SettingCodec>> bind(const MainControls &controls)
{
    std::vector<std::unique_ptr<SettingCodec>> codecs;
    for (const schema::Key &key : schema::keys())
        codecs.push_back(bindOne(key, controls));
    return codecs;
}

} // namespace settingbindings
