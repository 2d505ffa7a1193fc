#include "platform/ReplacingCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace replacingcopy {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool copyFile(const QString &source, const QString &target, QString *error)
{
    const QFileInfo existing(target);
    if (!existing.isSymLink() && existing.exists()
        && existing.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return true;

    QFile in(source);
#ifdef Q_OS_UNIX
    // Without blocking on a FIFO, and only a regular file of a size that copies at once.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat sourceStatus {};
    if (::fstat(fd, &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode)) {
        ::close(fd);
        return fail(error, QStringLiteral("%1 is not a regular file.").arg(QDir::toNativeSeparators(source)));
    }
    if (sourceStatus.st_size > LargestCopy) {
        ::close(fd);
        return fail(error, QStringLiteral("%1 is larger than %2 MB.")
                               .arg(QDir::toNativeSeparators(source))
                               .arg(LargestCopy / (1024 * 1024)));
    }
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, in.errorString());
    }
#else
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, in.errorString());
#endif
    QTemporaryFile out(existing.absolutePath() + QStringLiteral("/.") + existing.fileName()
                       + QStringLiteral(".XXXXXX"));
    if (!out.open())
        return fail(error, out.errorString());
    char buffer[64 * 1024];
    qint64 copied = 0;
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;) {
        // A file that grows while it is copied stops at the limit too.
        copied += n;
        if (copied > LargestCopy)
            return fail(error, QStringLiteral("%1 is larger than %2 MB.")
                                   .arg(QDir::toNativeSeparators(source))
                                   .arg(LargestCopy / (1024 * 1024)));
        if (out.write(buffer, n) != n)
            return fail(error, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return fail(error, in.errorString());
    if (!out.flush())
        return fail(error, out.errorString());
#ifdef Q_OS_UNIX
    // On the disk before the rename, so that a crash leaves the old file or the copy.
    if (::fsync(out.handle()) != 0)
        return fail(error, QStringLiteral("The copy could not be written to the disk."));
#endif
#ifdef Q_OS_UNIX
    // The source's own permission bits, masked by the umask, as cp gives them: a
    // private image stays private in a folder served to the web.
    struct stat status {};
    if (::fstat(in.handle(), &status) != 0)
        return fail(error, QStringLiteral("The image's permissions could not be read."));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(out.handle(), status.st_mode & 0777 & ~mask) != 0)
        return fail(error, QStringLiteral("The copy's permissions could not be set."));
#else
    // A file that was there keeps its permissions; a new one (also in place of a
    // link) is readable by all, as an output folder served to the web needs.
    const bool replacesFile = existing.exists() && !existing.isSymLink();
    out.setPermissions(replacesFile ? existing.permissions()
                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther);
#endif
    out.close();

    // The standard rename replaces the name itself: a link is not followed.
    std::error_code failure;
    std::filesystem::rename(QFileInfo(out.fileName()).filesystemFilePath(), existing.filesystemFilePath(), failure);
    if (failure)
        return fail(error, QString::fromStdString(failure.message()));
    out.setAutoRemove(false); // it is the target now
    return true;
}

bool mayFollowFolderLink(const QString &path, QString *why)
{
#ifdef Q_OS_UNIX
    struct stat status {};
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
