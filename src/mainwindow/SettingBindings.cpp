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
    switch (key.id) {
    case Setting::LimitKillTables:
        return forCheckBox(key, c.ckLimitKillTables);
    case Setting::PlayersMinTime:
        return forTextBox(key, c.txtPlayersMinTime);
    case Setting::PlayersMinGames:
        return forTextBox(key, c.txtPlayersMinGames);
    case Setting::PlayersMinKills:
        return forTextBox(key, c.txtPlayersMinKills);
    case Setting::TimeFormat:
        return forTextBox(key, c.txtTimeFormat);
    case Setting::UseCustomRank:
        return forCheckBox(key, c.ckUseCustomRank);
    case Setting::CustomRankStart:
        return forTextBox(key, c.txtCustomRankStart);
    case Setting::CustomRankTemplate:
        return forTextBox(key, c.txtCustomRankTemplate);
    case Setting::SrcPath:
        return forTextBox(key, c.txtSrcPath);
    case Setting::DestPath:
        return forTextBox(key, c.txtDestPath);
    case Setting::DbPath:
        return forTextBox(key, c.txtDbPath);
    case Setting::UseDatabase:
        return forCheckBox(key, c.ckUseDatabase);
    // The boxes of bits 1, 2, 4 and 8.
    case Setting::MainLog:
        return forLogMask(key, {c.ckMainFileNorm, c.ckMainScrnNorm, c.ckMainFileSevr, c.ckMainScrnSevr});
    case Setting::LogParserLog:
        return forLogMask(key, {c.ckLogFileNorm, c.ckLogScrNorm, c.ckLogFileSevere, c.ckLogScrSevere});
    case Setting::TemplateParserLog:
        return forLogMask(key,
                          {c.ckTemplateFileNorm, c.ckTemplateScrNorm, c.ckTemplateFileSevere, c.ckTemplateScrSevere});
    case Setting::CustomRankLog:
        return forLogMask(key, {c.ckRankFileNorm, c.ckRankScrNorm, c.ckRankFileSevere, c.ckRankScrSevere});
    case Setting::LogPaths:
        return forList(key, c.lstLogFiles);
    case Setting::MinPlayers:
        return forTextBox(key, c.txtMinPlayers);
    case Setting::MinTime:
        return forTextBox(key, c.txtMinTime);
    case Setting::MinKills:
        return forTextBox(key, c.txtMinKills);
    case Setting::GameComplete:
        return forCheckBox(key, c.ckGameCompleted);
    case Setting::LastPlace:
        return forTextBox(key, c.txtLastPlace);
    case Setting::TextColor:
        return forColorButton(key, c.cmdTextColor);
    case Setting::LinkColor:
        return forColorButton(key, c.cmdLinkColor);
    case Setting::VLinkColor:
        return forColorButton(key, c.cmdVLinkColor);
    case Setting::ALinkColor:
        return forColorButton(key, c.cmdALinkColor);
    case Setting::BgColor:
        return forColorButton(key, c.cmdBGColor);
    case Setting::BgImage:
        return forTextBox(key, c.txtBkgndImage);
    case Setting::FileExtension:
        return forTextBox(key, c.txtFileExtension);
    case Setting::NameColor:
        return forColorButton(key, c.cmdNameColor.at(key.element));
    case Setting::MinHilite:
        return forTextBox(key, c.txtMinHiLiteValue);
    case Setting::HiliteLevels:
        return forList(key, c.lvwHiliteLevels);
    case Setting::ColumnColor:
        return forColorButton(key, c.cmdColumnColor.at(key.element));
    case Setting::MainTemplates:
        return forList(key, c.lstTemplates);
    case Setting::MapTemplates:
        return forList(key, c.lstMapTemplates);
    case Setting::GameTemplates:
        return forList(key, c.lstGameTemplates);
    case Setting::GameListTemplate:
        return forTextBox(key, c.txtGameListTemplate);
    case Setting::GameListLoopTemplate:
        return forTextBox(key, c.txtGameListLoopTemplate);
    case Setting::LastGameTemplate:
        return forTextBox(key, c.txtLastGameTemplate);
    case Setting::PlayerTemplate:
        return forTextBox(key, c.txtPLayerTemplate);
    }
    qFatal("setting %s has no control", qPrintable(key.key));
}

} // namespace

std::vector<std::unique_ptr<SettingCodec>> bind(const MainControls &controls)
{
    std::vector<std::unique_ptr<SettingCodec>> codecs;
    for (const schema::Key &key : schema::keys())
        codecs.push_back(bindOne(key, controls));
    return codecs;
}

} // namespace settingbindings
