#pragma once

#include <QList>
#include <QString>

// The sections and keys of scorekeep.cfg, one table that the load, the save and
// Restore Defaults all read.
namespace schema {

enum class Form {
    Switch,         // "1"/"0"; checked when the value equals 1 as a number
    SwitchInverse,  // cleared when the value equals 0 as a number (game_complete)
    Number,         // text, written as typed
    Text,
    Path,           // foreign separators become native ones on reading
    Color,          // "#RRGGBB"; colour words accepted on reading
    HexColor,       // "#RRGGBB"; hexadecimal only on reading
    LogMask,        // 0..15
    Count,          // count of a counted list
    ListEntry,      // stem + index of a counted list
    Constant,       // written, never read (logtype + index)
    HiliteColor,    // text as shown, no conversion
};

struct Section {
    QString written; // name the save writes
    QString read;    // name the load asks for
    QString cleared; // name the section clearing uses
};

struct Key {
    QString sectionWritten; // which section (by its written name)
    QString readSection;    // section name the load asks for this key
    QString key;            // key name, or stem for list entries
    Form form;
    QString control;        // object name of the editing control ("" when none)
    QStringList defaults;   // one value, or the list entries for a counted list
};

// The seven owned sections, in the order the save writes them.
const QList<Section> &sections();
// Every key of the owned sections except the user variables, in the save's order.
const QList<Key> &keys();
// Look up by key name (or stem); nullptr when unknown.
const Key *find(const QString &key);

inline const QString UserVarsHeader = QStringLiteral("[USER VARS]");

} // namespace schema
