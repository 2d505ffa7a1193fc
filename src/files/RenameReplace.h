#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace files {

enum class Renamed {
    Replaced,
    Stopped, // beforeRename said no
    Refused, // the folder allows no new file or no rename there: no right
    Failed,
};

// The new file's name beside target, less its six random characters. It names
// this program, so that what a killed save left can be told from a file of the
// admin's own (".scorekeep.cfg.backup") and removed.
QString besidePrefix(const QString &target);

// Puts bytes at target in one step: a new file beside it (besidePrefix(), or
// temporaryPrefix, and six characters),
// written, given mode and flushed, is renamed over the name, and the folder
// flushed, so the name holds the old file or the whole new one, never a part.
// A link at target is replaced, not followed. beforeRename, if any, runs when
// the new file is whole; false from it stops there. On anything but Replaced
// target is unchanged and the new file gone; Refused and Failed give the
// system's reason.
Renamed replaceByRename(const QString &target, const QByteArray &bytes, unsigned mode,
                        const std::function<bool()> &beforeRename, QString *error,
                        const QString &temporaryPrefix = QString());

} // namespace files
