/*
 * Lets saves of one file run one at a time by locking a lock file in the private state folder. The
 * lock belongs to the open descriptor, so it lasts as long as the SaveLock that takes that
 * descriptor over. On Windows nothing is locked: the answer is Unavailable and the reason is left
 * as it was.
 */
#include "files/SaveLock.h"

#ifndef Q_OS_WIN
#include "files/FileSteps.h"
#include "files/Reasons.h"
#include "files/StateFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#endif

namespace files {

#ifdef Q_OS_WIN

Locking lockSaves(const QString &, SaveLock *, QString *) { return Locking::Unavailable; }

#else

Locking lockSaves(const QString &path, SaveLock *lock, QString *why)
{
    if (!openStateFolder(true, why))
        return Locking::Unavailable;
    // O_NOFOLLOW makes a link standing at the lock's name fail the open, so no file elsewhere gets
    // created or locked through it.
    FileDescriptor fd(::open(QFile::encodeName(lockPath(path)).constData(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        *why = systemReason(errno);
        return Locking::Unavailable;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        // An open file's own lock, so that two windows of one process exclude each other too.
        if (::fcntl(fd.get(), F_OFD_SETLK, &whole) == 0)
            break;
        int failure = errno;
        // EINVAL is how a kernel without open-file locks answers; flock() also ties its lock to
        // the open file.
        if (failure == EINVAL) {
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
                break;
            failure = errno;
        }
        if (failure == EINTR)
            continue;
        if (failure != EAGAIN && failure != EACCES && failure != EWOULDBLOCK) {
            *why = systemReason(failure);
            return Locking::Unavailable;
        }
        // Checked after a failed try, so even a wait of zero milliseconds tries the lock once.
        if (waited.elapsed() >= lockWaitMilliseconds()) {
            *why = QStringLiteral("%1 is being saved by another window.").arg(QDir::toNativeSeparators(path));
            return Locking::Busy;
        }
        reach(Step::LockBusy, path);
        const struct timespec pause {
            0, 10 * 1000 * 1000
        };
        ::nanosleep(&pause, nullptr);
    }
    *lock = SaveLock(std::move(fd));
    return Locking::Held;
}

#endif

} // namespace files
