/*
 * Copies a file by reading it whole into memory, then letting a finished new file take over the
 * target's name. The steps run from cheap to final: same-file test, bounded read, permission bits,
 * replace; a failure in one ends the copy with its reason. A separate check decides by a link's
 * owner whether a folder link may be followed.
 */
#include "platform/ReplacingCopy.h"

#include "files/NewFileMode.h"
#include "files/Reasons.h"
#include "files/RenameReplace.h"
#include "files/WholeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace replacingcopy {

bool copyFile(const QString &source, const QString &target, QString *error)
{
    const QFileInfo existing(target);
    // A link at target fails this test even when it leads to source, because it is to become a
    // real file. exists() is needed since canonicalFilePath() is empty for a missing file, and two
    // missing paths would compare equal and pass as copied.
    if (!existing.isSymLink() && existing.exists()
        && existing.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return true;

    // Without blocking on a FIFO, and only a regular file of a size that copies at once.
    QByteArray bytes;
    QString reason;
    switch (files::readWhole(source, LargestCopy, &bytes, &reason)) {
    case files::Read::Ok:
        break;
    case files::Read::Missing:
        return files::failWith(false, error, files::systemReason(ENOENT));
    case files::Read::TooLarge:
        return files::failWith(false, error,
                               QStringLiteral("%1 is larger than %2 MB.")
                                   .arg(QDir::toNativeSeparators(source))
                                   .arg(LargestCopy / (1024 * 1024)));
    case files::Read::NotRegular:
    case files::Read::Failed:
        // A folder gets its own wording; other failures keep the reason from readWhole.
        return files::failWith(false, error, QFileInfo(source).isDir() ? files::notRegularReason(source) : reason);
    }
    // The source's own permission bits, masked by the umask, as cp gives them: a
    // private image stays private in a folder served to the web.
    unsigned mode = 0644;
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(source).constData(), &status) != 0)
        return files::failWith(false, error, QStringLiteral("The image's permissions could not be read."));
    mode = unsigned(status.st_mode);
#endif
    if (files::replaceByRename(target, bytes, files::newFileMode(mode), {}, &reason) != files::Renamed::Replaced)
        return files::failWith(false, error, reason);
    return true;
}

bool mayFollowFolderLink(const QString &path, QString *why)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    // lstat examines the link itself, where stat would report the owner of the folder behind it.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return true;
    if (status.st_uid == ::geteuid() || status.st_uid == 0)
        return true;
    if (why)
        *why =
            QStringLiteral("%1 is a symbolic link that belongs to another user.").arg(QDir::toNativeSeparators(path));
    return false;
#else
    Q_UNUSED(path);
    Q_UNUSED(why);
    return true;
#endif
}

} // namespace replacingcopy
