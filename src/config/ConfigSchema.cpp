/*
 * Holds the table of settings and derives from it the orders in which they are loaded, saved and
 * cleared. The rows are built once, and the load and save orders hold pointers into that list, so
 * it must never change afterwards. The order of the rows is itself data: it is the base of all
 * three orders, and markers on a row move it only where the load or the save differs. The same
 * rows also tell which key lines a clearing may drop because the save writes them again.
 */
#include "config/ConfigSchema.h"

#include "config/ConfigText.h"

#include <QDir>

namespace schema {

// Both kinds of separator are replaced, so a mixed path comes out uniform: on Unix .\templates
// becomes ./templates, on Windows a/b becomes a\b.
QString nativePath(const QString &path)
{
    QString result = path;
    const QChar native = QDir::separator();
    result.replace(QLatin1Char('\\'), native).replace(QLatin1Char('/'), native);
    return result;
}

namespace {

// mask(), list() and numbered() all start from this row, so a field common to them is filled in
// one place.
Key plain(Setting id, const char *section, const char *key, Form form, const QString &value)
{
    Key k;
    k.id = id;
    k.section = section;
    k.key = key;
    k.form = form;
    k.defaults = {value};
    return k;
}

Key mask(Setting id, const char *key, const char *value) { return plain(id, "Main", key, Form::LogMask, value); }

// A row that the load reads just before the rows of another id.
Key loadedBefore(Setting next, Key k)
{
    k.loadBefore = next;
    return k;
}

// A row that the save writes between a list's count and its entries.
Key savedInside(Setting list, Key k)
{
    k.savedInside = list;
    return k;
}

// A counted list; with a paired stem, each entry's second key and its factory values.
Key list(Setting id, const char *section, const char *countKey, const char *entryStem, const QStringList &entries,
         const char *pairedStem = "", const QStringList &pairedDefaults = {})
{
    // The empty value is only a filler that the entries replace at once, so a list without entries
    // has no defaults rather than one blank one.
    Key k = plain(id, section, countKey, Form::List, {});
    k.defaults = entries;
    k.entryStem = entryStem;
    k.pairedStem = pairedStem;
    k.pairedDefaults = pairedDefaults;
    return k;
}

// The paired key holds its one value for every entry; no control shows it.
Key pairedConstant(Key k)
{
    k.pairedConstant = true;
    return k;
}

// Keys numbered from 0 that share one id: name0 to name9, column0 to column2.
void numbered(QList<Key> &k, Setting id, const char *section, const char *stem, Form form, const QStringList &values)
{
    // The length of the value list decides how many rows there are: ten name colours give name0 to
    // name9.
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray key = stem + QByteArray::number(i);
        // The row keeps the key as a QString of its own, so the pointer has to stay valid only for
        // this call.
        Key row = plain(id, section, key.constData(), form, values[i]);
        row.element = i;
        row.numberedStem = stem;
        k << row;
    }
}

// Rows that share an id must stand next to each other, since loadOrder() finds the start of such a
// run by looking at the row before. A section's place in the clearing comes from its first row
// here.
QList<Key> buildKeys()
{
    const QStringList levels = {"100", "90", "75", "50"};
    // Matched with the levels by index: 100 goes with #00ff00 and 50 with #804020. An entry added
    // to one list needs its partner in the other.
    const QStringList levelColors = {"#00ff00", "#d0d000", "#d07000", "#804020"};
    const QStringList mainTemplates = {
        "stats",          "playerKDS",     "allkilltable",  "otherkilltables", "playerlist", "playerFSES", "playerGWP",
        "morekilltables", "playerpergame", "playerperhour", "playerpermin",    "maplist",    "playerrank"};
    const QStringList mapTemplates = {"map", "mapplayer", "mapktable", "maprank"};
    const QStringList gameTemplates = {"game", "gameplayer", "gamektable"};
    const QStringList nameColors = {"#FFFFFF", "#FF0000", "#00FF00", "#FFFF00", "#0000FF",
                                    "#00FFFF", "#FF00FF", "#FFFFFF", "#FFFFFF", "#FFFFFF"};
    const QStringList columnColors = {"#202020", "#404040", "#606060"};

    QList<Key> k;
    // UseCustomRank and UseDatabase both name PlayersMinTime, so the load goes LimitKillTables,
    // UseCustomRank, UseDatabase, PlayersMinTime. The save keeps the order written here.
    k << plain(Setting::LimitKillTables, "Main", "limit_overall_killtables", Form::Switch, "1")
      << plain(Setting::PlayersMinTime, "Main", "players_min_time", Form::Number, "900")
      << plain(Setting::PlayersMinGames, "Main", "players_min_games", Form::Number, "2")
      << plain(Setting::PlayersMinKills, "Main", "players_min_kills", Form::Number, "2")
      << plain(Setting::TimeFormat, "Main", "time_format", Form::Text, "%X %x")
      << loadedBefore(Setting::PlayersMinTime,
                      plain(Setting::UseCustomRank, "Main", "use_cust_rank", Form::Switch, "0"))
      << plain(Setting::CustomRankStart, "Main", "cust_rank_start", Form::Number, "1000")
      << plain(Setting::CustomRankTemplate, "Main", "cust_rank_template", Form::Text, "custrank.htmlt")
      << plain(Setting::SrcPath, "Main", "src_path", Form::Path, nativePath(".\\templates"))
      << plain(Setting::DestPath, "Main", "dest_path", Form::Path, nativePath(".\\output"))
      << plain(Setting::DbPath, "Main", "db_path", Form::Path, nativePath(".\\database"))
      << loadedBefore(Setting::PlayersMinTime, plain(Setting::UseDatabase, "Main", "use_db", Form::Switch, "0"))
      << mask(Setting::MainLog, "use_main_log", "15")
      << loadedBefore(Setting::MainLog, mask(Setting::LogParserLog, "use_logparser_log", "13"))
      << mask(Setting::TemplateParserLog, "use_templateparser_log", "13")
      << mask(Setting::CustomRankLog, "use_customrank_log", "5");

    // One paired default is enough here, because the constant 1000 serves each logpath entry.
    k << pairedConstant(
        list(Setting::LogPaths, "Logs", "number_of_logs", "logpath", {"games.log"}, "logtype", {"1000"}));

    k << plain(Setting::MinPlayers, "Game", "min_players", Form::Number, "2")
      << plain(Setting::MinTime, "Game", "min_time", Form::Number, "21")
      << plain(Setting::MinKills, "Game", "min_kills", Form::Number, "10")
      << plain(Setting::GameComplete, "Game", "game_complete", Form::SwitchInverse, "0")
      << loadedBefore(Setting::GameComplete, plain(Setting::LastPlace, "Game", "game_last_placed", Form::Number, "3"));

    k << plain(Setting::TextColor, "HTML", "text_color", Form::Color, "#C0C0C0")
      << plain(Setting::LinkColor, "HTML", "link_color", Form::Color, "#0000FF")
      << plain(Setting::VLinkColor, "HTML", "vlink_color", Form::Color, "#FF0000")
      << plain(Setting::ALinkColor, "HTML", "alink_color", Form::Color, "#00FF00")
      << plain(Setting::BgColor, "HTML", "bg_color", Form::Color, "#000000")
      << plain(Setting::BgImage, "HTML", "bg_image", Form::Image, "")
      << plain(Setting::FileExtension, "HTML", "file_ext", Form::Extension, ".html");
    numbered(k, Setting::NameColor, "HTML", "name", Form::Color, nameColors);

    // MinHilite carries both markers: the load reads it ahead of the whole list, while the save
    // puts it after hilite_levels and before the numbered entries.
    k << list(Setting::HiliteLevels, "KILL TABLES", "hilite_levels", "hilite_level", levels, "hilite_color",
              levelColors)
      << loadedBefore(Setting::HiliteLevels,
                      savedInside(Setting::HiliteLevels,
                                  plain(Setting::MinHilite, "KILL TABLES", "hilite_minhilite", Form::Number, "4")));
    numbered(k, Setting::ColumnColor, "KILL TABLES", "column", Form::HexColor, columnColors);

    k << list(Setting::MainTemplates, "TEMPLATES", "main_templates_number", "main_template", mainTemplates)
      << list(Setting::MapTemplates, "TEMPLATES", "map_templates_number", "map_template", mapTemplates)
      << list(Setting::GameTemplates, "TEMPLATES", "game_templates_number", "game_template", gameTemplates)
      << plain(Setting::GameListTemplate, "TEMPLATES", "gamelist_template", Form::Text, "gamelist")
      << plain(Setting::GameListLoopTemplate, "TEMPLATES", "gamelist_loop_template", Form::Text, "gamelistloop")
      << plain(Setting::LastGameTemplate, "TEMPLATES", "lastgame_template", Form::Text, "lastgame")
      << plain(Setting::PlayerTemplate, "TEMPLATES", "player_template", Form::Text, "player");
    return k;
}

} // namespace

const QList<Key> &keys()
{
    // Built on the first call and const from then on, which keeps the pointers in both orders and
    // the reference from row() valid.
    static const QList<Key> table = buildKeys();
    return table;
}

const QList<const Key *> &loadOrder()
{
    static const QList<const Key *> order = [] {
        QList<const Key *> list;
        // The index gives access to the row before. For a numbered run, early rows therefore go in
        // once, ahead of its first row, and not ahead of each element.
        for (qsizetype i = 0; i < keys().size(); ++i) {
            const Key &key = keys()[i];
            // A row named by loadBefore must not load early itself: it would be skipped here, and
            // the rows waiting for it would never be added.
            if (key.loadBefore)
                continue;
            // Rows that load early go in front of the first row of the id they name.
            if (i == 0 || keys()[i - 1].id != key.id)
                for (const Key &early : keys())
                    if (early.loadBefore == key.id)
                        list << &early;
            list << &key;
        }
        return list;
    }();
    return order;
}

const QList<SaveStep> &saveOrder()
{
    static const QList<SaveStep> order = [] {
        QList<SaveStep> steps;
        for (const Key &key : keys()) {
            // Such a row is added together with its list below; a step here as well would write
            // its key twice.
            if (key.savedInside)
                continue;
            QList<const Key *> inside;
            for (const Key &other : keys())
                if (other.savedInside == key.id)
                    inside << &other;
            if (inside.isEmpty()) {
                steps << SaveStep{&key, Part::Whole};
                continue;
            }
            // For HiliteLevels this gives three steps: its Count, MinHilite as a Whole, then its
            // Entries.
            steps << SaveStep{&key, Part::Count};
            for (const Key *row : inside)
                steps << SaveStep{row, Part::Whole};
            steps << SaveStep{&key, Part::Entries};
        }
        return steps;
    }();
    return order;
}

const QStringList &clearOrder()
{
    // The rows give Main, Logs, Game, HTML, KILL TABLES and TEMPLATES, each once, in the order
    // they first appear.
    static const QStringList order = [] {
        QStringList sections;
        for (const Key &key : keys())
            if (!sections.contains(key.section, Qt::CaseInsensitive))
                sections << key.section;
        // The user variables have no rows in the table, so their section is added by hand; without
        // this the clearing would pass it over.
        sections << UserVarsSection;
        return sections;
    }();
    return order;
}

namespace {

// Takes ASCII digits only. A sign, a blank or an empty text gives false.
bool allDigits(QByteArrayView text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.isEmpty();
}

bool numberedKey(QByteArrayView key, const QString &stem)
{
    const QByteArray folded = stem.toLatin1();
    // The size test comes first because first() and sliced() need the stem's length to be in
    // range. With the stem logpath, LogPath7 matches, while logpath alone and logpath7a do not.
    return key.size() > folded.size() && key.first(folded.size()).compare(folded, Qt::CaseInsensitive) == 0
           && allDigits(key.sliced(folded.size()));
}

} // namespace

bool writtenAgain(const QString &section, QByteArrayView key)
{
    key = configtext::trimmedBlanks(key);
    for (const Key &row : keys()) {
        if (row.section.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // A count key does not match here: hilite_levels leaves an "s" after the stem
        // hilite_level. The comparison of the whole name below finds it.
        if (row.form == Form::List
            && (numberedKey(key, row.entryStem) || (!row.pairedStem.isEmpty() && numberedKey(key, row.pairedStem))))
            return true;
        // A numbered row is compared by stem, so name3 already matches at the row of name0.
        if (!row.numberedStem.isEmpty() ? numberedKey(key, row.numberedStem)
                                        : key.compare(row.key.toLatin1(), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The search takes the first match, so NameColor gives name0. An id without a row is a mistake in
// the table and ends the program, so callers have no missing case to handle.
const Key &row(Setting id)
{
    for (const Key &key : keys())
        if (key.id == id)
            return key;
    qFatal("a setting without a row");
}

// html becomes .html and .html stays as it is; an empty text becomes a lone dot.
QString dottedExtension(const QString &text)
{
    return text.startsWith(QLatin1Char('.')) ? text : QLatin1Char('.') + text;
}

} // namespace schema
