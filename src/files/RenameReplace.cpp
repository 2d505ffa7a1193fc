/*
 * Replaces a file by writing a complete new one and moving it over the name, so a failure on the
 * way leaves the old file as it was. The new file is written and closed first, then beforeRename
 * gets the last word, and only then does the name change. Elsewhere than on Windows, Refused is
 * kept apart from Failed, because the caller may answer it with a write in place.
 */
#include "files/RenameReplace.h"

#include "files/Reasons.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include "files/FileDescriptor.h"
#include "files/WholeWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

// removeLeftovers() finds abandoned files by this prefix plus six characters, so both must keep
// the same form.
QString besidePrefix(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".rosterpilot-");
}

#ifdef Q_OS_WIN

// On paper: QSaveFile writes, flushes and checks before it commits.
Renamed replaceByRename(const QString &target, const QByteArray &bytes, unsigned,
                        const std::function<bool()> &beforeRename, QString *error, const QString &)
{
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failWith(Renamed::Failed, error, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failWith(Renamed::Failed, error, reason);
    }
    if (beforeRename && !beforeRename()) {
        file.cancelWriting();
        return Renamed::Stopped;
    }
    if (!file.commit())
        return failWith(Renamed::Failed, error, file.errorString());
    return Renamed::Replaced;
}

#else

Renamed replaceByRename(const QString &target, const QByteArray &bytes, unsigned mode,
                        const std::function<bool()> &beforeRename, QString *error, const QString &temporaryPrefix)
{
    // Used only for creating the new file and for the rename, the two steps where missing rights
    // in the folder show up.
    const auto refusedOrFailed = [error](int failure) {
        return failWith(failure == EACCES || failure == EPERM ? Renamed::Refused : Renamed::Failed, error,
                        systemReason(failure));
    };
    const QString folder = QFileInfo(target).absolutePath();
    const QString prefix = temporaryPrefix.isEmpty() ? besidePrefix(target) : temporaryPrefix;
    QByteArray temporary = QFile::encodeName(prefix + QStringLiteral("XXXXXX"));
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid())
        return refusedOrFailed(errno);
    // Every byte on the disk before the rename: a full disk or a size limit must
    // fail here, while the old file is still whole.
    int failure = writeWholeFile(fd.get(), bytes);
    // mkostemp() creates the file for its owner alone; fchmod() sets the wanted bits exactly,
    // without the umask.
    if (!failure && ::fchmod(fd.get(), mode_t(mode)) != 0)
        failure = errno;
    // The close runs in any case, but its error counts only when nothing failed earlier.
    if (const int closing = fd.close(); !failure)
        failure = closing;
    if (failure) {
        ::unlink(temporary.constData());
        return failWith(Renamed::Failed, error, systemReason(failure));
    }
    if (beforeRename && !beforeRename()) {
        ::unlink(temporary.constData());
        return Renamed::Stopped;
    }
    // The rename replaces the name itself: a link there is not followed.
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        // Saved first, since unlink() may overwrite errno.
        failure = errno;
        ::unlink(temporary.constData());
        return refusedOrFailed(failure);
    }
    syncFolder(folder);
    return Renamed::Replaced;
}

#endif

} // namespace files
