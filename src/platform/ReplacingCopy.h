#pragma once

#include <QString>

namespace replacingcopy {

// The largest file copied: an image for a web page, far below it.
constexpr qint64 LargestCopy = qint64(64) * 1024 * 1024;

// Puts a copy of source at target in one step: the copy is written to a new
// file in target's folder and renamed over target, so target's name holds the
// old file or the whole copy, never a part. Only a regular file of at most
// LargestCopy bytes is copied, without waiting on anything else at source. A symbolic link at target is
// replaced by the copy and the file it points to is left alone. A target that
// is source itself stays as it is. False, with the reason, when the copy could
// not be made; target is then unchanged.
bool copyFile(const QString &source, const QString &target, QString *error = nullptr);

// Whether a folder named by path may be entered when it is a symbolic link: only
// one that belongs to the user who runs the program or to root, the rule the
// kernel's protected_symlinks uses in shared folders. False, with why, otherwise.
bool mayFollowFolderLink(const QString &path, QString *why);

} // namespace replacingcopy
