/*
 * Reads a regular file into memory up to a limit, and answers with a distinct result for a
 * missing, special, oversized or unreadable one. Outside Windows, readWhole() opens the path and
 * sorts out what stands there, then readOpen() does the reading and can also serve a descriptor
 * that is already open. The bytes are handed over only after the whole read succeeded, so a
 * failure leaves the caller's array empty. The size the system reports is just a starting guess
 * for the buffer.
 */
#include "files/WholeRead.h"

#include "files/FileDescriptor.h"
#include "files/Reasons.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

#ifdef Q_OS_WIN

Read readWhole(const QString &path, qint64 limit, QByteArray *bytes, QString *error)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return Read::Missing;
    if (!info.isFile())
        return failWith(info.isDir() ? Read::Failed : Read::NotRegular, error,
                        info.isDir() ? systemReason(EISDIR) : notRegularReason(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(Read::Failed, error, file.errorString());
    // The extra byte separates a file of exactly limit bytes from a longer one without reading the
    // rest.
    QByteArray read = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return failWith(Read::Failed, error, file.errorString());
    if (read.size() > limit)
        return failWith(Read::TooLarge, error, tooLargeReason(limit));
    *bytes = std::move(read);
    return Read::Ok;
}

#else

Read readWhole(const QString &path, qint64 limit, QByteArray *bytes, QString *error)
{
    bytes->clear();
    // Non-blocking, so that a FIFO put in the file's place cannot hold the window.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        // Kept at once, because the stat() below may overwrite errno.
        const int failure = errno;
        if (failure == ENOENT)
            return Read::Missing;
        // A socket cannot be opened at all.
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)
            && !S_ISDIR(status.st_mode))
            return failWith(Read::NotRegular, error, notRegularReason(path));
        return failWith(Read::Failed, error, systemReason(failure));
    }
    struct stat status {};
    // Folders pass on to readOpen(), which reports them with EISDIR. A failed fstat() passes too,
    // since readOpen() repeats the call and gives its reason.
    if (::fstat(fd.get(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return failWith(Read::NotRegular, error, notRegularReason(path));
    return readOpen(fd.get(), 0, limit, bytes, error);
}

Read readOpen(int fd, qint64 offset, qint64 limit, QByteArray *bytes, QString *error)
{
    bytes->clear();
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return failWith(Read::Failed, error, systemReason(errno));
    if (S_ISDIR(status.st_mode))
        return failWith(Read::Failed, error, systemReason(EISDIR));
    if (!S_ISREG(status.st_mode))
        return failWith(Read::NotRegular, error, QStringLiteral("The file is not a regular file."));
    // An offset beyond the end would make this negative; zero then leads to an empty read.
    const qint64 claimed = std::max<qint64>(status.st_size - offset, 0);
    if (claimed > limit)
        return failWith(Read::TooLarge, error, tooLargeReason(limit));
    // One byte more than the limit tells a file that grew past it while being read.
    QByteArray read(qsizetype(claimed + 1), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == read.size()) {
            if (have > limit)
                return failWith(Read::TooLarge, error, tooLargeReason(limit));
            // Reached when the file holds more than it claimed. With a claim of 0 and a limit of 5
            // the buffer grows 1, 2, 4, 6; a sixth byte then gives TooLarge. It never starts
            // empty, so doubling does enlarge it.
            read.resize(qsizetype(std::min<qint64>(have * 2, limit + 1)));
        }
        // pread() takes its own position, so the descriptor's offset does not move.
        const ssize_t n = ::pread(fd, read.data() + have, size_t(read.size() - have), off_t(offset + have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failWith(Read::Failed, error, systemReason(errno));
        // Only this ends a good read: a 10-byte file fills 10 of 11 bytes, and the next call
        // returns 0.
        if (n == 0)
            break;
        have += n;
    }
    if (have > limit)
        return failWith(Read::TooLarge, error, tooLargeReason(limit));
    read.truncate(qsizetype(have));
    *bytes = std::move(read);
    return Read::Ok;
}

#endif

} // namespace files
