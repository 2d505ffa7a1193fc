#pragma once

// Shared by the benchmarks: a configuration file, the store-level load and save
// of it through the program's own document, and the references they are timed
// against (QSettings on the same file, and reading and replacing the file once).

#include "config/ConfigFile.h"
#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"
#include "platform/ProgramInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace workload {

// A settings store and state folder of the run's own, made before the
// application: the window reads its position there, the saves take their lock
// and keep their history there, and the user's own stay untouched.
struct PrivateUserFolders {
    QTemporaryDir dir;
    PrivateUserFolders()
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
    }
};

// The program's per-user settings scope, which History/Keep is read from.
inline void useProgramSettings()
{
    QCoreApplication::setOrganizationName(programinfo::organisation());
    QCoreApplication::setApplicationName(programinfo::title());
}

inline void keepHistory(bool keep) { QSettings().setValue(QStringLiteral("History/Keep"), keep); }

// The sections of the fixture, in the order the window's save writes them.
inline const QList<QByteArray> &sections()
{
    static const QList<QByteArray> names = {"Main", "Logs", "Game", "HTML", "KILL TABLES", "TEMPLATES", "USER VARS"};
    return names;
}

// A configuration as an admin keeps it: the owned sections with their keys,
// `logs` game logs and `variables` user variables.
inline QByteArray fixture(int variables, int logs = 1)
{
    QByteArray out = "; scorekeep configuration\r\n";
    const auto header = [&out](const QByteArray &name) { out += "\r\n\r\n[" + name + "]\r\n"; };
    const auto key = [&out](const QByteArray &name, const QByteArray &value) { out += name + '=' + value + "\r\n"; };
    const auto numbered = [&key](const QByteArray &stem, const QList<QByteArray> &values) {
        for (int i = 0; i < values.size(); ++i)
            key(stem + QByteArray::number(i), values[i]);
    };
    header("Main");
    key("limit_overall_killtables", "1");
    key("players_min_time", "900");
    key("players_min_games", "2");
    key("players_min_kills", "2");
    key("time_format", "%X %x");
    key("use_cust_rank", "0");
    key("cust_rank_start", "1000");
    key("cust_rank_template", "custrank.htmlt");
    key("src_path", ".\\templates");
    key("dest_path", ".\\output");
    key("db_path", ".\\database");
    key("use_db", "0");
    key("use_main_log", "15");
    key("use_logparser_log", "13");
    key("use_templateparser_log", "13");
    key("use_customrank_log", "5");
    header("Logs");
    key("number_of_logs", QByteArray::number(logs));
    for (int i = 0; i < logs; ++i) {
        key("logpath" + QByteArray::number(i), i == 0 ? "games.log" : "server" + QByteArray::number(i) + ".log");
        key("logtype" + QByteArray::number(i), "1000");
    }
    header("Game");
    key("min_players", "2");
    key("min_time", "21");
    key("min_kills", "10");
    key("game_complete", "0");
    key("game_last_placed", "3");
    header("HTML");
    key("text_color", "#C0C0C0");
    key("link_color", "#0000FF");
    key("vlink_color", "#FF0000");
    key("alink_color", "#00FF00");
    key("bg_color", "#000000");
    key("bg_image", "");
    key("file_ext", ".html");
    numbered("name", {"#FFFFFF", "#FF0000", "#00FF00", "#FFFF00", "#0000FF", "#00FFFF", "#FF00FF", "#FFFFFF", "#FFFFFF",
                      "#FFFFFF"});
    header("KILL TABLES");
    key("hilite_levels", "4");
    key("hilite_minhilite", "4");
    const QList<QByteArray> levels = {"100", "90", "75", "50"}, colors = {"#00ff00", "#d0d000", "#d07000", "#804020"};
    for (int i = 0; i < levels.size(); ++i) {
        key("hilite_level" + QByteArray::number(i), levels[i]);
        key("hilite_color" + QByteArray::number(i), colors[i]);
    }
    numbered("column", {"#202020", "#404040", "#606060"});
    header("TEMPLATES");
    const QList<QByteArray> mainTemplates = {
        "stats",          "playerKDS",     "allkilltable",  "otherkilltables", "playerlist", "playerFSES", "playerGWP",
        "morekilltables", "playerpergame", "playerperhour", "playerpermin",    "maplist",    "playerrank"};
    key("main_templates_number", QByteArray::number(mainTemplates.size()));
    numbered("main_template", mainTemplates);
    key("map_templates_number", "4");
    numbered("map_template", {"map", "mapplayer", "mapktable", "maprank"});
    key("game_templates_number", "3");
    numbered("game_template", {"game", "gameplayer", "gamektable"});
    key("gamelist_template", "gamelist");
    key("gamelist_loop_template", "gamelistloop");
    key("lastgame_template", "lastgame");
    key("player_template", "player");
    header("USER VARS");
    for (int i = 0; i < variables; ++i)
        out += "var" + QByteArray::number(i) + " = value number " + QByteArray::number(i) + "\r\n";
    return out;
}

// One key of the file as a load reads it.
struct Entry {
    QByteArray section;
    QString key;
    QString value;
};

// Store-level load: the file read once into a document, then every key of it
// read through the document.
inline QList<Entry> load(const ConfigStore &store)
{
    QList<Entry> entries;
    IniDocument document;
    if (!document.load(store.ConfigFilePath()))
        return entries;
    for (const QByteArray &section : sections())
        for (const QByteArray &name : document.keyNames(section))
            entries.append({section, configtext::decode(name), configtext::decode(document.value(section, name))});
    return entries;
}

// How a save writes the keys: as the window's save does (each setting's key by
// itself, the user variables together), or every key by itself.
enum class Writing { AsTheWindow, KeyByKey };

// Store-level save, as the window and the command line save: under the file's
// lock the file read and compared with what file knows of it, the save's
// clearing, every key written, the content replaced kept in the history (unless
// History/Keep is off), the file replaced.
inline bool save(ConfigFile &file, const QList<Entry> &entries, Writing writing = Writing::AsTheWindow)
{
    bool written = true;
    const ConfigFile::Saving saving = file.save(
        [&](IniDocument &document) {
            ConfigStore::ClearConfigSections(document);
            QList<QPair<QString, QString>> variables;
            for (const Entry &entry : entries) {
                if (writing == Writing::AsTheWindow && entry.section == "USER VARS")
                    variables.append({entry.key, entry.value});
                else
                    written = document.setText(entry.section, entry.key, entry.value) && written;
            }
            written = document.setTexts("USER VARS", variables) && written;
        },
        [](const QByteArray &) { return true; });
    return written && saving.saved();
}

inline QString settingsKey(const Entry &entry) { return QString::fromLatin1(entry.section) + u'/' + entry.key; }

// QSettings reading every key of the same file; the number of keys it found.
inline qsizetype settingsRead(const QString &path, const QList<Entry> &entries)
{
    QSettings settings(path, QSettings::IniFormat);
    qsizetype found = 0;
    for (const Entry &entry : entries)
        found += settings.value(settingsKey(entry)).isValid();
    return found;
}

// QSettings setting every key of the same file, then writing it.
inline bool settingsWrite(const QString &path, const QList<Entry> &entries)
{
    QSettings settings(path, QSettings::IniFormat);
    for (const Entry &entry : entries)
        settings.setValue(settingsKey(entry), entry.value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reading the file and replacing it once with the same bytes, the way the store replaces it.
inline bool copyInPlace(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

// The middle value; of an even count, the upper of the two middle ones.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace workload
