#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace filereplacing {

// What the file must still hold right before it is replaced; anything else
// means another program wrote it since it was read.
struct Expected {
    QByteArray bytes;
    bool missing = false; // the file must still be absent
    // Runs just before the comparison; tests put another program's write here.
    std::function<void()> beforeCompare;
};

enum class Result { Replaced, WrittenInPlace, Changed, Failed };

// Puts bytes at path as a whole. Normally a new file beside it, written, flushed
// and checked for its size, is renamed over it (permissions kept). When the
// folder refuses the new file or the rename, a file that may be written is
// written over in place instead, its old bytes kept in the state folder while
// that runs, so a crash leaves them for the next start. On Failed the reason is
// the system's and the file holds its old bytes (or the reason names where they
// are kept); on Changed nothing was written.
Result replaceFile(const QString &path, const QByteArray &bytes, const Expected *expected, QString *error);

// The per-user folder for what an in-place save keeps while it runs:
// $XDG_STATE_HOME/rosterpilot, else ~/.local/state/rosterpilot.
QString stateFolder();
// Where an in-place save of path keeps the file's previous bytes.
QString keptCopyPath(const QString &path);
// The marker an in-place save of path leaves while it runs.
QString markerPath(const QString &path);
// True when an in-place save of path began and did not finish.
bool saveWasInterrupted(const QString &path);
// Writes the kept bytes back into path, in place, and forgets the interrupted
// save. False, with the reason, when that failed; the kept copy then stays.
bool restoreKeptCopy(const QString &path, QString *error);
// The file stays as it is; the kept copy stays until the next in-place save.
void forgetInterruptedSave(const QString &path);

} // namespace filereplacing
