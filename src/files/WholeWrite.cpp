/*
 * Writes byte arrays to open descriptors and forces files and folders to disk, reporting failures
 * as error numbers except for the folder flush, which is best effort.
 */
#include "files/WholeWrite.h"

#ifndef Q_OS_WIN
#include "files/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

int writeAt(int fd, const QByteArray &bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Without progress the loop would never end, so a write of nothing counts as an I/O error.
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int writeWholeFile(int fd, const QByteArray &bytes)
{
    if (const int failure = writeAt(fd, bytes, 0))
        return failure;
    // The cut removes the tail of a longer old content. The flush comes last so that it covers
    // both the bytes and the new length.
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

void syncFolder(const QString &folder)
{
    const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace files
#endif
