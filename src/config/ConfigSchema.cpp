#include "config/ConfigSchema.h"

#include <QDir>

#include <algorithm>

namespace schema {

QString nativePath(const QString &path)
{
    QString result = path;
    const QChar native = QDir::separator();
    result.replace(QLatin1Char('\\'), native).replace(QLatin1Char('/'), native);
    return result;
}

const QStringList &clearOrder()
{
    static const QStringList order = {"Main", "Html", "Logs", "Game", "Kill Tables", "Templates", "User Vars"};
    return order;
}

namespace {

Key plain(const char *section, const char *key, Form form, const QString &control,
          const QString &value, int loadStep, const char *readSection = nullptr)
{
    Key k{section, readSection ? readSection : section, key, form, {control}, {value}, loadStep,
          {}, {}, {}, false};
    return k;
}

Key mask(const char *key, const QStringList &boxes, const char *value, int loadStep)
{
    return Key{"Main", "Main", key, Form::LogMask, boxes, {value}, loadStep, {}, {}, {}, false};
}

Key count(const char *section, const char *key, const char *list, const QStringList &entries,
          int loadStep, const char *readSection = nullptr)
{
    return Key{section, readSection ? readSection : section, key, Form::Count, {list},
               {QString::number(entries.size())}, loadStep, {}, {}, {}, false};
}

Key entries(const char *section, const char *stem, const char *list, const QStringList &values,
            int loadStep, const char *countKey)
{
    return Key{section, section, stem, Form::ListEntry, {list}, values, loadStep, countKey, {}, {}, false};
}

QString arrayControl(const char *base, int index)
{
    return QLatin1String(base) + QLatin1Char('_') + QString::number(index);
}

QList<Key> buildKeys()
{
    const QStringList logs = {"games.log"};
    const QStringList levels = {"100", "90", "75", "50"};
    const QStringList levelColors = {"#00ff00", "#d0d000", "#d07000", "#804020"};
    const QStringList mainTemplates = {"stats", "playerKDS", "allkilltable", "otherkilltables",
                                       "playerlist", "playerFSES", "playerGWP", "morekilltables",
                                       "playerpergame", "playerperhour", "playerpermin", "maplist",
                                       "playerrank"};
    const QStringList mapTemplates = {"map", "mapplayer", "mapktable", "maprank"};
    const QStringList gameTemplates = {"game", "gameplayer", "gamektable"};
    const char *nameColors[] = {"#FFFFFF", "#FF0000", "#00FF00", "#FFFF00", "#0000FF",
                                "#00FFFF", "#FF00FF", "#FFFFFF", "#FFFFFF", "#FFFFFF"};
    const char *columnColors[] = {"#202020", "#404040", "#606060"};

    QList<Key> k;
    // Load steps follow the load's own order: switches first, the masks after
    // the paths, the minimum highlight value before the levels.
    k << plain("Main", "limit_overall_killtables", Form::Switch, "ckLimitKillTables", "1", 10)
      << plain("Main", "players_min_time", Form::Number, "txtPlayersMinTime", "900", 40)
      << plain("Main", "players_min_games", Form::Number, "txtPlayersMinGames", "2", 50)
      << plain("Main", "players_min_kills", Form::Number, "txtPlayersMinKills", "2", 60)
      << plain("Main", "time_format", Form::Text, "txtTimeFormat", "%X %x", 70, "MAIN")
      << plain("Main", "use_cust_rank", Form::Switch, "ckUseCustomRank", "0", 20)
      << plain("Main", "cust_rank_start", Form::Number, "txtCustomRankStart", "1000", 80)
      << plain("Main", "cust_rank_template", Form::Text, "txtCustomRankTemplate", "custrank.htmlt", 90)
      << plain("Main", "src_path", Form::Path, "txtSrcPath", nativePath(".\\templates"), 100)
      << plain("Main", "dest_path", Form::Path, "txtDestPath", nativePath(".\\output"), 110)
      << plain("Main", "db_path", Form::Path, "txtDbPath", nativePath(".\\database"), 120)
      << plain("Main", "use_db", Form::Switch, "ckUseDatabase", "0", 30)
      << mask("use_main_log", {"ckMainFileNorm", "ckMainScrnNorm", "ckMainFileSevr", "ckMainScrnSevr"}, "15", 133)
      << mask("use_logparser_log", {"ckLogFileNorm", "ckLogScrNorm", "ckLogFileSevere", "ckLogScrSevere"}, "13", 130)
      << mask("use_templateparser_log",
              {"ckTemplateFileNorm", "ckTemplateScrNorm", "ckTemplateFileSevere", "ckTemplateScrSevere"}, "13", 131)
      << mask("use_customrank_log", {"ckRankFileNorm", "ckRankScrNorm", "ckRankFileSevere", "ckRankScrSevere"}, "5", 132);

    k << count("Logs", "number_of_logs", "lstLogFiles", logs, 150, "LOGS");
    Key logPaths = entries("Logs", "logpath", "lstLogFiles", logs, 160, "number_of_logs");
    logPaths.pairedStem = "logtype";
    logPaths.pairedDefaults = {"1000"};
    logPaths.pairedConstant = true;
    k << logPaths;

    k << plain("Game", "min_players", Form::Number, "txtMinPlayers", "2", 170)
      << plain("Game", "min_time", Form::Number, "txtMinTime", "21", 180)
      << plain("Game", "min_kills", Form::Number, "txtMinKills", "10", 190)
      << plain("Game", "game_complete", Form::SwitchInverse, "ckGameCompleted", "0", 210)
      << plain("Game", "game_last_placed", Form::Number, "txtLastPlace", "3", 200);

    k << plain("HTML", "text_color", Form::Color, "cmdTextColor", "#C0C0C0", 220)
      << plain("HTML", "link_color", Form::Color, "cmdLinkColor", "#0000FF", 230)
      << plain("HTML", "vlink_color", Form::Color, "cmdVLinkColor", "#FF0000", 240)
      << plain("HTML", "alink_color", Form::Color, "cmdALinkColor", "#00FF00", 250)
      << plain("HTML", "bg_color", Form::Color, "cmdBGColor", "#000000", 260)
      << plain("HTML", "bg_image", Form::Image, "txtBkgndImage", "", 270)
      << plain("HTML", "file_ext", Form::Extension, "txtFileExtension", ".html", 280);
    for (int i = 0; i < 10; ++i) {
        const QByteArray key = "name" + QByteArray::number(i);
        k << plain("HTML", key.constData(), Form::Color, arrayControl("cmdNameColor", i), nameColors[i], 290 + i);
    }

    k << count("KILL TABLES", "hilite_levels", "lvwHiliteLevels", levels, 310)
      << plain("KILL TABLES", "hilite_minhilite", Form::Number, "txtMinHiLiteValue", "4", 300);
    Key hilites = entries("KILL TABLES", "hilite_level", "lvwHiliteLevels", levels, 320, "hilite_levels");
    hilites.pairedStem = "hilite_color";
    hilites.pairedDefaults = levelColors;
    k << hilites;
    for (int i = 0; i < 3; ++i) {
        const QByteArray key = "column" + QByteArray::number(i);
        k << plain("KILL TABLES", key.constData(), Form::HexColor, arrayControl("cmdColumnColor", i),
                   columnColors[i], 330 + i);
    }

    k << count("TEMPLATES", "main_templates_number", "lstTemplates", mainTemplates, 340)
      << entries("TEMPLATES", "main_template", "lstTemplates", mainTemplates, 341, "main_templates_number")
      << count("TEMPLATES", "map_templates_number", "lstMapTemplates", mapTemplates, 350)
      << entries("TEMPLATES", "map_template", "lstMapTemplates", mapTemplates, 351, "map_templates_number")
      << count("TEMPLATES", "game_templates_number", "lstGameTemplates", gameTemplates, 360)
      << entries("TEMPLATES", "game_template", "lstGameTemplates", gameTemplates, 361, "game_templates_number")
      << plain("TEMPLATES", "gamelist_template", Form::Text, "txtGameListTemplate", "gamelist", 370)
      << plain("TEMPLATES", "gamelist_loop_template", Form::Text, "txtGameListLoopTemplate", "gamelistloop", 380)
      << plain("TEMPLATES", "lastgame_template", Form::Text, "txtLastGameTemplate", "lastgame", 390)
      << plain("TEMPLATES", "player_template", Form::Text, "txtPLayerTemplate", "player", 400);
    return k;
}

} // namespace

const QList<Key> &keys()
{
    static const QList<Key> table = buildKeys();
    return table;
}

const QList<const Key *> &loadOrder()
{
    static const QList<const Key *> order = [] {
        QList<const Key *> list;
        for (const Key &key : keys())
            list << &key;
        std::stable_sort(list.begin(), list.end(),
                         [](const Key *a, const Key *b) { return a->loadStep < b->loadStep; });
        return list;
    }();
    return order;
}

} // namespace schema
