#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The sections and keys of scorekeep.cfg, one table that the load, the save and
// Restore Defaults all read.
namespace schema {

enum class Form {
    Switch,        // "1"/"0"; checked when the value equals 1 as a number
    SwitchInverse, // cleared when the value equals 0 as a number (game_complete)
    Number,        // text, written as typed; the engine interprets it
    Text,
    Path,      // foreign separators become native ones on reading
    Color,     // "#RRGGBB"; colour words accepted on reading
    HexColor,  // "#RRGGBB"; hexadecimal only on reading
    LogMask,   // 0..15 over four boxes (1, 2, 4, 8)
    Count,     // count of a counted list
    ListEntry, // stem + index of a counted list
    Image,     // background image path, written trimmed
    Extension, // written with a leading "."
};

// One value for each setting of the tables below; the window binds each to its
// control by this id.
enum class Setting {
    // Main
    LimitKillTables,
    PlayersMinTime,
    PlayersMinGames,
    PlayersMinKills,
    TimeFormat,
    UseCustomRank,
    CustomRankStart,
    CustomRankTemplate,
    SrcPath,
    DestPath,
    DbPath,
    UseDatabase,
    MainLog,
    LogParserLog,
    TemplateParserLog,
    CustomRankLog,
    // Logs
    LogCount,
    LogPaths,
    // Game
    MinPlayers,
    MinTime,
    MinKills,
    GameComplete,
    LastPlace,
    // HTML
    TextColor,
    LinkColor,
    VLinkColor,
    ALinkColor,
    BgColor,
    BgImage,
    FileExtension,
    NameColor,
    // KILL TABLES
    HiliteCount,
    MinHilite,
    HiliteLevels,
    ColumnColor,
    // TEMPLATES
    MainTemplateCount,
    MainTemplates,
    MapTemplateCount,
    MapTemplates,
    GameTemplateCount,
    GameTemplates,
    GameListTemplate,
    GameListLoopTemplate,
    LastGameTemplate,
    PlayerTemplate,
};

struct Key {
    Setting id;
    int element;         // index within a row of keys that share the id (name0..name9), else 0
    QString section;     // the section's written name
    QString readSection; // the name the load asks for
    QString key;         // key name, or stem for list entries
    Form form;
    QStringList defaults; // one value, or a list's entries
    // Count only: the stem of the list's numbered keys.
    QString entryStem;
    // ListEntry only: the count's key, and the stem written after each entry
    // (a second column, or a constant when pairedConstant).
    QString countKey;
    QString pairedStem;
    QStringList pairedDefaults;
    bool pairedConstant = false;
    // Keys numbered from 0 that share one id (name0..name9): the text before the number.
    QString numberedStem;
    // The load reads the rows in the table's order, but a row that names another
    // id here is read just before that id's first row.
    std::optional<Setting> loadBefore;
};

// The cleared names in the order the section clearing goes through them.
const QStringList &clearOrder();
// Every key of the owned sections except the user variables, in the save's order.
const QList<Key> &keys();
// The same keys in the load's order.
const QList<const Key *> &loadOrder();
// The row of a setting; the first of a row of numbered keys.
const Key &row(Setting id);

// The pages' extension as it is written: always with its leading ".".
QString dottedExtension(const QString &text);

// Whether a save writes the key into the section again, so that the clearing
// before it may drop the key's lines: the section's own keys and the numbered
// keys of its lists for any number (logpath7 with two logs). Names match in any
// case; blanks around the key do not count. Not for the user-variable section,
// whose every key line is written again.
bool writtenAgain(const QString &section, QByteArrayView key);

inline const QString UserVarsSection = QStringLiteral("USER VARS");

// ".\templates"-style defaults with the separator of this system.
QString nativePath(const QString &path);

} // namespace schema
