#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// The per-user folder for what an in-place save keeps while it runs:
// $XDG_STATE_HOME/rosterpilot, else ~/.local/state/rosterpilot.
QString stateFolder();
// The path a file is known by there: the file a link leads to.
QString stateKey(const QString &path);
// One name per file there, of fixed length whatever its path.
QString stateName(const QString &path);
QString keptCopyPath(const QString &path);
QString markerPath(const QString &path);
QString lockPath(const QString &path);

#ifndef Q_OS_WIN
// A folder private to the user: made so (mode 0700) when it is missing and
// create is set, otherwise used only when it is the user's own folder that no
// one else may write to, and then made 0700. False, with why, when it may not
// be used.
bool openPrivateFolder(const QString &folder, bool create, QString *why);
// The state folder, by that rule.
bool openStateFolder(bool create, QString *why);
// A file of the state folder written whole, private, and renamed into place;
// false, with the reason, when it could not be.
bool writeStateFile(const QString &file, const QByteArray &bytes, QString *error);
#endif

} // namespace files
