#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The content each save replaced, so that an admin can go back to an earlier
// version of the file. One private folder per configuration in the state folder,
// one file per entry, each named by its number and the time it was kept.
namespace savehistory {

inline constexpr int MostEntries = 20;
inline constexpr qint64 MostBytes = qint64(64) * 1024 * 1024;

struct Entry {
    int number = 0; // grows with every entry kept; stays with the entry
    QDateTime kept; // when the save that replaced this content ran (UTC)
    qint64 size = 0;
    QString path;
};

// $XDG_STATE_HOME/rosterpilot/history/<the configuration's state name>.
QString folderFor(const QString &configPath);
// The per-user setting History/Keep, on unless turned off.
bool keepingEnabled();

// Keeps bytes, the file's content about to be replaced, as the newest entry:
// written whole and on the disk before it returns. Nothing is kept when bytes
// equal the newest entry. Then the oldest entries go while there are more than
// MostEntries or they hold more than MostBytes, never the newest. False, with
// the reason, when it could not be kept.
bool keep(const QString &configPath, const QByteArray &bytes, QString *error = nullptr);
// keep() of content, the file's content as the save read it, unless the
// setting is off. The reason is only for a log: a save goes on without its entry.
bool keepBeforeReplace(const QString &configPath, const QByteArray &content, QString *error = nullptr);

// Newest first.
QList<Entry> entries(const QString &configPath);
bool read(const Entry &entry, QByteArray *bytes, QString *error = nullptr);
// Every entry of the configuration, and its folder.
bool removeAll(const QString &configPath, QString *error = nullptr);

// The moments of keep() at which a test stops the process, as a crash would.
enum class Step { TemporaryWritten, EntryInPlace };
// Runs at each step; empty for none. The program sets none.
void setStepHook(std::function<void(Step)> hook);

} // namespace savehistory
