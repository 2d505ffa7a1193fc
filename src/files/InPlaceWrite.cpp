#include "files/InPlaceWrite.h"

#ifndef Q_OS_WIN
#include "files/FileDescriptor.h"
#include "files/FileSteps.h"
#include "files/KeptCopy.h"
#include "files/Reasons.h"
#include "files/StateFolder.h"
#include "files/WholeRead.h"
#include "files/WholeWrite.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// The file at target is still the one open as fd.
bool stillAtPath(int fd, const QByteArray &target)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(target.constData(), &named) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino;
}

// Puts the old bytes back after another program wrote the file during the
// write, keeping what it added past the end of this save's writing.
int putBackKeepingTheirs(int fd, const QByteArray &old, qint64 writtenTo)
{
    QByteArray theirs;
    QString unused;
    if (readOpen(fd, writtenTo, LargestFile, &theirs, &unused) != Read::Ok)
        return EIO;
    return writeWholeFile(fd, old + theirs);
}

} // namespace

Result writeInPlace(const QString &path, const QString &targetPath, const QByteArray &bytes, const Expected *expected,
                    const SaveLock &lock, QString *error)
{
    if (!lock.held())
        return failWith(Result::Failed, error,
                        QStringLiteral("The file's present content could not be kept in %1 before writing over "
                                       "it: %2")
                            .arg(QDir::toNativeSeparators(stateFolder()), lock.unheldReason()));
    const QByteArray target = QFile::encodeName(targetPath);
    const FileDescriptor fd(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return failWith(Result::Failed, error, systemReason(errno));
    QByteArray old;
    QString reason;
    switch (readOpen(fd.get(), 0, LargestFile, &old, &reason)) {
    case Read::Ok:
        break;
    case Read::NotRegular:
        return failWith(Result::Failed, error, notRegularReason(path));
    default:
        return failWith(Result::Failed, error, reason);
    }
    if (expected && (expected->missing || old != expected->bytes))
        return Result::Changed;
    reach(Step::BeforeKeep, path);
    if (!keepBeforeWrite(path, fd.get(), old, bytes, &reason))
        return failWith(Result::Failed, error, reason);
    reach(Step::AfterKeep, path);

    // Right before the first byte: the file at the path is still the one open,
    // and holds what was kept.
    QByteArray now;
    struct stat current {};
    if (!stillAtPath(fd.get(), target) || ::fstat(fd.get(), &current) != 0 || current.st_size != old.size()
        || readOpen(fd.get(), 0, LargestFile, &now, &reason) != Read::Ok || now != old) {
        dropKeptCopy(path);
        return Result::Changed;
    }
    const qint64 writtenTo = std::max<qint64>(bytes.size(), old.size());
    int failure = writeAt(fd.get(), bytes, 0);
    if (!failure) {
        reach(Step::BeforeTruncate, path);
        // Another writer: its bytes beyond the old end, or a file renamed over this one.
        if (!stillAtPath(fd.get(), target)) {
            dropKeptCopy(path);
            return Result::Changed;
        }
        if (::fstat(fd.get(), &current) == 0 && current.st_size != writtenTo) {
            if (putBackKeepingTheirs(fd.get(), old, writtenTo) != 0)
                return failWith(Result::Failed, error,
                                QStringLiteral("Another program wrote the file while it was saved, and its "
                                               "previous content could not be put back; it is kept in %1.")
                                    .arg(QDir::toNativeSeparators(keptCopyPath(path))));
            dropKeptCopy(path);
            return Result::Changed;
        }
        if (::ftruncate(fd.get(), off_t(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
            failure = errno;
    }
    if (!failure) {
        if (!stillAtPath(fd.get(), target)) {
            dropKeptCopy(path);
            return Result::Changed;
        }
        reach(Step::Replaced, path);
        dropKeptCopy(path);
        return Result::WrittenInPlace;
    }
    reason = systemReason(failure);
    if (writeWholeFile(fd.get(), old) == 0) {
        dropKeptCopy(path);
        return failWith(Result::Failed, error, reason);
    }
    // The marker stays: the next opening offers the kept bytes back.
    return failWith(Result::Failed, error,
                    QStringLiteral("%1\n\nThe file could not be put back as it was; its previous content is "
                                   "kept in %2.")
                        .arg(reason, QDir::toNativeSeparators(keptCopyPath(path))));
}

} // namespace files

#endif
