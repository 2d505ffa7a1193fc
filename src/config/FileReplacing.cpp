#include "config/FileReplacing.h"

#include "files/FileDescriptor.h"
#include "files/FileSteps.h"
#include "files/Reasons.h"
#include "files/WholeRead.h"
#include "files/WholeWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <utility>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace filereplacing {

namespace {

Result fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return Result::Failed;
}

// The path a configuration is known by in the state folder: the file a link leads to.
QString stateKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// One name per configuration, of fixed length: the path itself goes inside the marker.
QString stateName(const QString &path)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(stateKey(path)), QCryptographicHash::Sha256);
    return QStringLiteral("config-") + QString::fromLatin1(hash.toHex().left(32));
}

QString busyReason(const QString &path)
{
    return QStringLiteral("%1 is being saved by another window.").arg(QDir::toNativeSeparators(path));
}

enum class Comparison { Same, Changed, Unreadable };

Comparison compareWithExpected(const QString &path, const Expected &expected, QString *error)
{
    QByteArray now;
    switch (files::readWhole(path, files::LargestFile, &now, error)) {
    case files::Read::Missing:
        return expected.missing ? Comparison::Same : Comparison::Changed;
    case files::Read::Ok:
        return !expected.missing && now == expected.bytes ? Comparison::Same : Comparison::Changed;
    case files::Read::TooLarge:
        return Comparison::Changed;
    case files::Read::NotRegular:
    case files::Read::Failed:
        break;
    }
    return Comparison::Unreadable;
}

} // namespace

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/rosterpilot"));
}

QString markerPath(const QString &path) { return stateFolder() + QLatin1Char('/') + stateName(path) + ".saving"; }

QString keptCopyPath(const QString &path) { return stateFolder() + QLatin1Char('/') + stateName(path) + ".kept"; }

QString lockPath(const QString &path) { return stateFolder() + QLatin1Char('/') + stateName(path) + ".lock"; }

#ifdef Q_OS_WIN

SaveLock::SaveLock(int fd) : m_fd(fd) {}
SaveLock::~SaveLock() = default;
SaveLock::SaveLock(SaveLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
SaveLock &SaveLock::operator=(SaveLock &&other) noexcept
{
    m_fd = std::exchange(other.m_fd, -1);
    return *this;
}

Locking lockSaves(const QString &, SaveLock *, QString *) { return Locking::Unavailable; }

Result replaceFile(const QString &path, const QByteArray &bytes, const Expected *expected, QString *error)
{
    return replaceLocked(path, bytes, expected, SaveLock(), error);
}

// On paper: the replace through QSaveFile, flushed and checked before it commits.
Result replaceLocked(const QString &path, const QByteArray &bytes, const Expected *expected, const SaveLock &,
                     QString *error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return fail(error, files::systemReason(EISDIR));
    if (info.exists() && !info.isWritable())
        return fail(error, files::systemReason(EACCES));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    files::reach(files::Step::BeforeRename, path);
    if (expected) {
        const Comparison now = compareWithExpected(path, *expected, error);
        if (now != Comparison::Same) {
            file.cancelWriting();
            return now == Comparison::Changed ? Result::Changed : Result::Failed;
        }
    }
    if (!file.commit())
        return fail(error, file.errorString());
    files::reach(files::Step::Replaced, path);
    return Result::Replaced;
}

Interruption interruptedSave(const QString &) { return {}; }

bool saveWasInterrupted(const QString &) { return false; }

bool restoreKeptCopy(const QString &, QString *error)
{
    if (error)
        *error = files::systemReason(ENOENT);
    return false;
}

void forgetInterruptedSave(const QString &) {}

#else

namespace {

QByteArray nativeName(const QString &path) { return QFile::encodeName(path); }

using Fd = files::FileDescriptor;

qint64 mtimeNanoseconds(const struct stat &status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The file at target is still the one open as fd.
bool stillAtPath(int fd, const QByteArray &target)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(target.constData(), &named) == 0 && sameFile(open, named);
}

// The open file holds exactly bytes, on the disk: 0, or the error number.
int putContent(int fd, const QByteArray &bytes)
{
    if (const int failure = files::writeAt(fd, bytes, 0))
        return failure;
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// The open file from offset on.
bool readOpenFile(int fd, QByteArray *bytes, QString *error, qint64 offset = 0)
{
    return files::readOpen(fd, offset, files::LargestFile, bytes, error) == files::Read::Ok;
}

void syncFolder(const QString &folder)
{
    const Fd fd(::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The state folder, private to the user: made so when it is missing, otherwise
// used only when it is the user's own folder that no one else may write to.
bool openStateFolder(bool create, QString *why)
{
    const QString folder = stateFolder();
    const QByteArray name = nativeName(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        if (errno != ENOENT || !create) {
            *why = files::systemReason(errno);
            return false;
        }
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            *why = QStringLiteral("%1 could not be created: %2").arg(shown, files::systemReason(errno));
            return false;
        }
        if (::lstat(name.constData(), &status) != 0) {
            *why = files::systemReason(errno);
            return false;
        }
    }
    if (!S_ISDIR(status.st_mode)) {
        *why = QStringLiteral("%1 is not a folder.").arg(shown);
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1 belongs to another user.").arg(shown);
        return false;
    }
    if (status.st_mode & 022) {
        *why = QStringLiteral("Other users may write to %1 (mode %2).")
                   .arg(shown)
                   .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return false;
    }
    // The configuration may hold passwords.
    if ((status.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0) {
        *why = files::systemReason(errno);
        return false;
    }
    return true;
}

// What a killed save leaves: its new file beside the configuration and its
// unfinished state files. Only while the lock is held, so none of them is live.
void removeLeftovers(const QString &path, const QString &target)
{
    const QFileInfo info(target);
    const auto removeMatching = [](const QString &folder, const QString &prefix) {
        QDir dir(folder);
        const QStringList names =
            dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            const QByteArray file = nativeName(dir.filePath(name));
            struct stat status {};
            if (name.size() == prefix.size() + 6 && ::lstat(file.constData(), &status) == 0 && S_ISREG(status.st_mode)
                && status.st_uid == ::geteuid())
                ::unlink(file.constData());
        }
    };
    removeMatching(info.absolutePath(), QStringLiteral(".") + info.fileName() + QLatin1Char('.'));
    const QString name = stateName(path);
    removeMatching(stateFolder(), name + QStringLiteral(".kept."));
    removeMatching(stateFolder(), name + QStringLiteral(".saving."));
}

// A file of the state folder written whole, private, and renamed into place:
// 0, or the error number.
int writeStateFile(const QString &file, const QByteArray &bytes)
{
    QByteArray name = nativeName(file + QStringLiteral(".XXXXXX"));
    Fd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.valid())
        return errno;
    int failure = putContent(fd.get(), bytes);
    if (const int closing = fd.close(); !failure)
        failure = closing;
    if (!failure && ::rename(name.constData(), nativeName(file).constData()) != 0)
        failure = errno;
    if (failure)
        ::unlink(name.constData());
    return failure;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The marker of one in-place save of one file: which file, the kept copy it
// may be restored from, the file as it was just before the write and what the
// write puts there.
struct Marker {
    QByteArray path;
    qint64 keptSize = -1;
    QByteArray keptSha;
    qint64 fileSize = -1;
    qint64 fileMtime = -1;
    qint64 newSize = -1;
    QByteArray newSha;

    QByteArray toBytes() const
    {
        return "path=" + QUrl::toPercentEncoding(QString::fromLatin1(path.toPercentEncoding()))
               + "\nkept-size=" + QByteArray::number(keptSize) + "\nkept-sha256=" + keptSha
               + "\nfile-size=" + QByteArray::number(fileSize) + "\nfile-mtime-ns=" + QByteArray::number(fileMtime)
               + "\nnew-size=" + QByteArray::number(newSize) + "\nnew-sha256=" + newSha + "\n";
    }
    static bool fromBytes(const QByteArray &bytes, Marker *marker)
    {
        int fields = 0;
        for (const QByteArray &line : bytes.split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq < 0)
                continue;
            const QByteArray key = line.left(eq), value = line.mid(eq + 1);
            bool ok = true;
            if (key == "path")
                marker->path = QByteArray::fromPercentEncoding(QByteArray::fromPercentEncoding(value));
            else if (key == "kept-size")
                marker->keptSize = value.toLongLong(&ok);
            else if (key == "kept-sha256")
                marker->keptSha = value;
            else if (key == "file-size")
                marker->fileSize = value.toLongLong(&ok);
            else if (key == "file-mtime-ns")
                marker->fileMtime = value.toLongLong(&ok);
            else if (key == "new-size")
                marker->newSize = value.toLongLong(&ok);
            else if (key == "new-sha256")
                marker->newSha = value;
            else
                continue;
            fields += ok;
        }
        return fields == 7;
    }
};

// The old bytes and the marker of a save under way, both on the disk.
bool keepPrevious(const QString &path, const QByteArray &old, const struct stat &before, const QByteArray &bytes,
                  QString *error)
{
    const QString folder = stateFolder();
    const auto refuse = [&](const QString &reason) {
        *error = QStringLiteral("The file's present content could not be kept in %1 before writing over it: %2")
                     .arg(QDir::toNativeSeparators(folder), reason);
        return false;
    };
    if (const int failure = writeStateFile(keptCopyPath(path), old))
        return refuse(files::systemReason(failure));
    Marker marker;
    marker.path = nativeName(stateKey(path));
    marker.keptSize = old.size();
    marker.keptSha = sha256(old);
    marker.fileSize = before.st_size;
    marker.fileMtime = mtimeNanoseconds(before);
    marker.newSize = bytes.size();
    marker.newSha = sha256(bytes);
    if (const int failure = writeStateFile(markerPath(path), marker.toBytes()))
        return refuse(files::systemReason(failure));
    syncFolder(folder);
    return true;
}

void dropKeptCopy(const QString &path)
{
    ::unlink(nativeName(markerPath(path)).constData());
    ::unlink(nativeName(keptCopyPath(path)).constData());
}

// Puts the old bytes back after another program wrote the file during the
// write, keeping what it added past the end of this save's writing.
int putBackKeepingTheirs(int fd, const QByteArray &old, qint64 writtenTo)
{
    QByteArray theirs;
    QString unused;
    if (!readOpenFile(fd, &theirs, &unused, writtenTo))
        return EIO;
    return putContent(fd, old + theirs);
}

// Writes the file over; the old bytes are kept in the state folder meanwhile, and
// written back when the write fails or another program wrote the file meanwhile.
Result writeInPlace(const QString &path, const QByteArray &target, const QByteArray &bytes, const Expected *expected,
                    bool locked, const QString &unlockedWhy, QString *error)
{
    if (!locked)
        return fail(error, QStringLiteral("The file's present content could not be kept in %1 before writing over "
                                          "it: %2")
                               .arg(QDir::toNativeSeparators(stateFolder()), unlockedWhy));
    const Fd fd(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return fail(error, files::systemReason(errno));
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0)
        return fail(error, files::systemReason(errno));
    if (!S_ISREG(before.st_mode))
        return fail(error, files::notRegularReason(path));
    QByteArray old;
    QString reason;
    if (!readOpenFile(fd.get(), &old, &reason))
        return fail(error, reason);
    if (expected && (expected->missing || old != expected->bytes))
        return Result::Changed;
    files::reach(files::Step::BeforeKeep, path);
    if (!keepPrevious(path, old, before, bytes, &reason))
        return fail(error, reason);
    files::reach(files::Step::AfterKeep, path);

    // Right before the first byte: the file at the path is still the one open,
    // and holds what was kept.
    QByteArray now;
    struct stat current {};
    if (!stillAtPath(fd.get(), target) || ::fstat(fd.get(), &current) != 0 || current.st_size != old.size()
        || !readOpenFile(fd.get(), &now, &reason) || now != old) {
        dropKeptCopy(path);
        return Result::Changed;
    }
    const qint64 writtenTo = std::max<qint64>(bytes.size(), old.size());
    int failure = files::writeAt(fd.get(), bytes, 0);
    if (!failure) {
        files::reach(files::Step::BeforeTruncate, path);
        // Another writer: its bytes beyond the old end, or a file renamed over this one.
        if (!stillAtPath(fd.get(), target)) {
            dropKeptCopy(path);
            return Result::Changed;
        }
        if (::fstat(fd.get(), &current) == 0 && current.st_size != writtenTo) {
            if (putBackKeepingTheirs(fd.get(), old, writtenTo) != 0)
                return fail(error, QStringLiteral("Another program wrote the file while it was saved, and its "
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
        files::reach(files::Step::Replaced, path);
        dropKeptCopy(path);
        return Result::WrittenInPlace;
    }
    reason = files::systemReason(failure);
    if (putContent(fd.get(), old) == 0) {
        dropKeptCopy(path);
        return fail(error, reason);
    }
    // The marker stays: the next opening offers the kept bytes back.
    return fail(error, QStringLiteral("%1\n\nThe file could not be put back as it was; its previous content is "
                                      "kept in %2.")
                           .arg(reason, QDir::toNativeSeparators(keptCopyPath(path))));
}

// The kept copy of path when it is the marker's: opened without following a
// link, a regular file of the user's, of the marker's size and hash.
bool readKeptCopy(const QString &path, const Marker &marker, QByteArray *kept, QString *why)
{
    const Fd fd(::open(nativeName(keptCopyPath(path)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        *why = errno == ELOOP    ? QStringLiteral("The kept copy is a link.")
               : errno == ENOENT ? QStringLiteral("The kept copy is missing.")
                                 : files::systemReason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *why = QStringLiteral("The kept copy is not a regular file.");
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        *why = QStringLiteral("The kept copy belongs to another user.");
        return false;
    }
    QString reason;
    if (status.st_size != marker.keptSize || !readOpenFile(fd.get(), kept, &reason) || kept->size() != marker.keptSize
        || sha256(*kept) != marker.keptSha) {
        *why = QStringLiteral("The kept copy is not the content that save kept (%1 bytes instead of %2).")
                   .arg(status.st_size)
                   .arg(marker.keptSize);
        return false;
    }
    return true;
}

// The marker of path, when the state folder is private and it is this file's.
bool readMarker(const QString &path, Marker *marker)
{
    QString why;
    if (!openStateFolder(false, &why))
        return false;
    const Fd fd(::open(nativeName(markerPath(path)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return false;
    struct stat status {};
    QByteArray bytes;
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || status.st_size > 64 * 1024 || !readOpenFile(fd.get(), &bytes, &why))
        return false;
    return Marker::fromBytes(bytes, marker) && marker->path == nativeName(stateKey(path));
}

} // namespace

SaveLock::SaveLock(int fd) : m_fd(fd) {}

SaveLock::~SaveLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SaveLock::SaveLock(SaveLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

SaveLock &SaveLock::operator=(SaveLock &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// The one save of path at a time: an exclusive lock on its lock file in the
// state folder, waited for a while.
Locking lockSaves(const QString &path, SaveLock *lock, QString *why)
{
    if (!openStateFolder(true, why))
        return Locking::Unavailable;
    Fd fd(::open(nativeName(lockPath(path)).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        *why = files::systemReason(errno);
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
        if (failure == EINVAL) {
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
                break;
            failure = errno;
        }
        if (failure == EINTR)
            continue;
        if (failure != EAGAIN && failure != EACCES && failure != EWOULDBLOCK) {
            *why = files::systemReason(failure);
            return Locking::Unavailable;
        }
        if (waited.elapsed() >= files::lockWaitMilliseconds()) {
            *why = busyReason(path);
            return Locking::Busy;
        }
        files::reach(files::Step::LockBusy, path);
        const struct timespec pause {
            0, 10 * 1000 * 1000
        };
        ::nanosleep(&pause, nullptr);
    }
    *lock = SaveLock(fd.release());
    return Locking::Held;
}

Result replaceFile(const QString &path, const QByteArray &bytes, const Expected *expected, QString *error)
{
    // Without a private state folder a save by rename still runs, unlocked;
    // only a save in place needs it.
    SaveLock lock;
    QString unlockedWhy;
    if (lockSaves(path, &lock, &unlockedWhy) == Locking::Busy) {
        if (error)
            *error = unlockedWhy;
        return Result::Busy;
    }
    lock.setUnheldReason(unlockedWhy);
    return replaceLocked(path, bytes, expected, lock, error);
}

Result replaceLocked(const QString &path, const QByteArray &bytes, const Expected *expected, const SaveLock &lock,
                     QString *error)
{
    // A link stays a link: the file it leads to is the one replaced.
    QString targetPath = path;
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        targetPath = info.canonicalFilePath();
    const QByteArray target = nativeName(targetPath);

    const bool locked = lock.held();
    const QString unlockedWhy = lock.unheldReason();
    if (locked)
        removeLeftovers(path, targetPath);

    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return fail(error, files::systemReason(errno));
    if (exists && S_ISDIR(status.st_mode))
        return fail(error, files::systemReason(EISDIR));
    if (exists && !S_ISREG(status.st_mode))
        return fail(error, files::notRegularReason(path));
    if (exists) {
        // The file's own refusal (immutable, read-only mount, no right) in the
        // system's words; the rename would otherwise replace it regardless.
        const Fd probe(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!probe.valid())
            return fail(error, files::systemReason(errno));
        if (!(status.st_mode & 0222))
            return fail(error, QStringLiteral("%1 (the file is read-only).").arg(files::systemReason(EACCES)));
    }

    const QFileInfo targetInfo(targetPath);
    const QString folder = targetInfo.absolutePath();
    QByteArray temporary =
        nativeName(folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    Fd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        const int failure = errno;
        // A folder that refuses a new file may still hold a file that may be written.
        if (exists && (failure == EACCES || failure == EPERM))
            return writeInPlace(path, target, bytes, expected, locked, unlockedWhy, error);
        return fail(error, files::systemReason(failure));
    }
    // Every byte on the disk before the rename: a full disk or a size limit must
    // fail here, while the old file is still whole.
    int failure = putContent(fd.get(), bytes);
    if (!failure && ::fchmod(fd.get(), exists ? status.st_mode & 07777 : newFileMode()) != 0)
        failure = errno;
    if (const int closing = fd.close(); !failure)
        failure = closing;
    if (failure) {
        ::unlink(temporary.constData());
        return fail(error, files::systemReason(failure));
    }
    files::reach(files::Step::BeforeRename, path);
    if (expected) {
        const Comparison now = compareWithExpected(path, *expected, error);
        if (now != Comparison::Same) {
            ::unlink(temporary.constData());
            return now == Comparison::Changed ? Result::Changed : Result::Failed;
        }
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        failure = errno;
        ::unlink(temporary.constData());
        // A sticky folder refuses to replace another user's file that may still be written.
        if (exists && (failure == EACCES || failure == EPERM))
            return writeInPlace(path, target, bytes, expected, locked, unlockedWhy, error);
        return fail(error, files::systemReason(failure));
    }
    syncFolder(folder);
    files::reach(files::Step::Replaced, path);
    // The file is whole and new: an earlier save's kept copy has nothing left to offer.
    if (locked)
        dropKeptCopy(path);
    return Result::Replaced;
}

bool saveWasInterrupted(const QString &path)
{
    QString why;
    return openStateFolder(false, &why) && QFileInfo::exists(markerPath(path));
}

Interruption interruptedSave(const QString &path)
{
    Interruption found;
    if (!saveWasInterrupted(path))
        return found;
    // A save running in another window owns its marker: once it is done, the marker is gone.
    SaveLock lock;
    QString why;
    if (lockSaves(path, &lock, &why) != Locking::Held)
        return found;
    found.interrupted = true;
    found.keptPath = keptCopyPath(path);
    Marker marker;
    if (!readMarker(path, &marker)) {
        // Another file's, or not one this program wrote: nothing to restore from.
        found.refusal = QStringLiteral("The marker of that save cannot be read.");
        found.changedSince = true;
        return found;
    }
    QByteArray kept;
    found.restorable = readKeptCopy(path, marker, &kept, &found.refusal);

    QByteArray now;
    QString unused;
    const files::Read read = files::readWhole(path, files::LargestFile, &now, &unused);
    if (read == files::Read::Ok && now.size() == marker.keptSize && sha256(now) == marker.keptSha) {
        // Nothing of the save reached the file, or it was put back.
        dropKeptCopy(path);
        return {};
    }
    const bool whole = read == files::Read::Ok && now.size() == marker.newSize && sha256(now) == marker.newSha;
    // A write cut off leaves the new size, or the larger of the two sizes before it is cut to size.
    const bool cutSize = read == files::Read::Ok
                         && (now.size() == marker.newSize || now.size() == std::max(marker.newSize, marker.fileSize));
    found.changedSince = whole || !cutSize;
    return found;
}

bool restoreKeptCopy(const QString &path, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    SaveLock lock;
    QString why;
    if (lockSaves(path, &lock, &why) != Locking::Held)
        return refuse(why);
    Marker marker;
    if (!readMarker(path, &marker))
        return refuse(QStringLiteral("The marker of that save cannot be read."));
    QByteArray kept;
    if (!readKeptCopy(path, marker, &kept, &why))
        return refuse(why);
    const Fd fd(::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, newFileMode()));
    if (!fd.valid())
        return refuse(files::systemReason(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return refuse(files::systemReason(errno));
    if (!S_ISREG(status.st_mode))
        return refuse(files::notRegularReason(path));
    // A restore cut off is itself a write of the kept bytes over the file.
    Marker restoring = marker;
    restoring.fileSize = status.st_size;
    restoring.fileMtime = mtimeNanoseconds(status);
    restoring.newSize = kept.size();
    restoring.newSha = marker.keptSha;
    if (const int failure = writeStateFile(markerPath(path), restoring.toBytes()))
        return refuse(files::systemReason(failure));
    if (const int failure = putContent(fd.get(), kept))
        return refuse(files::systemReason(failure));
    files::reach(files::Step::Replaced, path);
    dropKeptCopy(path);
    return true;
}

void forgetInterruptedSave(const QString &path)
{
    // Never while a save of the file holds the lock: its marker is live.
    SaveLock lock;
    QString why;
    if (lockSaves(path, &lock, &why) == Locking::Held)
        dropKeptCopy(path);
}

#endif

} // namespace filereplacing
