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
    List,      // a counted list: its count key, then stem + index from 0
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
    MinHilite,
    HiliteLevels,
    ColumnColor,
    // TEMPLATES
    MainTemplates,
    MapTemplates,
    GameTemplates,
    GameListTemplate,
    GameListLoopTemplate,
    LastGameTemplate,
    PlayerTemplate,
};

struct Key {
    Setting id{};
    QString section; // as written; read and cleared in any case
    QString key;     // the key; a list's count key
    Form form = Form::Text;
    QStringList defaults; // one value, or a list's entries

    // A list's numbered keys: stem + index, each followed by the paired key of
    // the same index when there is one (a second column, or a constant).
    QString entryStem;
    QString pairedStem;
    QStringList pairedDefaults; // one for each entry; a constant's one value
    bool pairedConstant = false;

    // Keys numbered from 0 that share one id (name0..name9): the text before
    // the number, and this row's number.
    QString numberedStem;
    int element = 0;

    // The load reads the rows in the table's order, but a row that names another
    // id here is read just before that id's row.
    std::optional<Setting> loadBefore;
    // The save writes each list's count and entries together, but a row that
    // names a list here goes between them.
    std::optional<Setting> savedInside;
};

// What one step of the save writes of a row.
enum class Part {
    Whole,
    Count,   // a list's count alone
    Entries, // a list's entries alone
};

struct SaveStep {
    const Key *row;
    Part part;
};

// The owned sections in the order the section clearing goes through them: the
// sections of the rows, then the user variables.
const QStringList &clearOrder();
// Every setting of the owned sections except the user variables, in the save's order.
const QList<Key> &keys();
// The same rows in the load's order.
const QList<const Key *> &loadOrder();
// The same rows in the save's order, a list split where a row goes inside it.
const QList<SaveStep> &saveOrder();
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
