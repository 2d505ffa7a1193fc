#include "config/FileReplacing.h"

#include "config/FileReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

// One name per configuration path, readable by the admin who looks for it.
QString stateName(const QString &path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
}

enum class Comparison { Same, Changed, Unreadable };

Comparison compareWithExpected(const QString &path, const Expected &expected, QString *error)
{
    if (expected.beforeCompare)
        expected.beforeCompare();
    QByteArray now;
    switch (filereading::readRegularFile(path, filereading::LargestFile, &now, error)) {
    case filereading::Read::Missing:
        return expected.missing ? Comparison::Same : Comparison::Changed;
    case filereading::Read::Ok:
        return !expected.missing && now == expected.bytes ? Comparison::Same : Comparison::Changed;
    case filereading::Read::TooLarge:
        return Comparison::Changed;
    case filereading::Read::NotRegular:
    case filereading::Read::Failed:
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

bool saveWasInterrupted(const QString &path) { return QFileInfo::exists(markerPath(path)); }

void forgetInterruptedSave(const QString &path) { QFile::remove(markerPath(path)); }

#ifdef Q_OS_WIN

// On paper: the replace through QSaveFile, flushed and checked before it commits.
Result replaceFile(const QString &path, const QByteArray &bytes, const Expected *expected, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return fail(error, filereading::systemReason(EISDIR));
    if (info.exists() && !info.isWritable())
        return fail(error, filereading::systemReason(EACCES));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    if (expected) {
        const Comparison now = compareWithExpected(path, *expected, error);
        if (now != Comparison::Same) {
            file.cancelWriting();
            return now == Comparison::Changed ? Result::Changed : Result::Failed;
        }
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return Result::Replaced;
}

bool restoreKeptCopy(const QString &path, QString *error)
{
    QByteArray kept;
    if (filereading::readRegularFile(keptCopyPath(path), filereading::LargestFile, &kept, error)
        != filereading::Read::Ok)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size() || !file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    forgetInterruptedSave(path);
    QFile::remove(keptCopyPath(path));
    return true;
}

#else

namespace {

QByteArray nativeName(const QString &path) { return QFile::encodeName(path); }

// 0, or the error number that stopped the write.
int writeAt(int fd, const QByteArray &bytes, off_t offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

// The open file holds exactly bytes, on the disk: 0, or the error number.
int putContent(int fd, const QByteArray &bytes)
{
    if (const int failure = writeAt(fd, bytes, 0))
        return failure;
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return errno;
    return status.st_size == bytes.size() ? 0 : EIO;
}

// The whole of an open regular file.
bool readOpenFile(int fd, QByteArray *bytes, QString *error)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        *error = filereading::systemReason(errno);
        return false;
    }
    if (status.st_size > filereading::LargestFile) {
        *error = QStringLiteral("The file is larger than %1 MB.").arg(filereading::LargestFile / (1024 * 1024));
        return false;
    }
    QByteArray read(qsizetype(status.st_size), Qt::Uninitialized);
    qint64 have = 0;
    while (have < read.size()) {
        const ssize_t n = ::pread(fd, read.data() + have, size_t(read.size() - have), off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = filereading::systemReason(errno);
            return false;
        }
        if (n == 0)
            break;
        have += n;
    }
    read.truncate(qsizetype(have));
    *bytes = std::move(read);
    return true;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file of the state folder written whole, private, and renamed into place:
// 0, or the error number.
int writeStateFile(const QString &file, const QByteArray &bytes)
{
    QByteArray name = nativeName(file + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int failure = putContent(fd, bytes);
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && ::rename(name.constData(), nativeName(file).constData()) != 0)
        failure = errno;
    if (failure)
        ::unlink(name.constData());
    return failure;
}

// The old bytes and the marker of a save under way, both on the disk.
bool keepPrevious(const QString &path, const QByteArray &old, QString *error)
{
    const QString folder = stateFolder();
    const auto refuse = [&](const QString &reason) {
        *error = QStringLiteral("The file's present content could not be kept in %1 before writing over it: %2")
                     .arg(QDir::toNativeSeparators(folder), reason);
        return false;
    };
    if (stateName(path).size() > 200)
        return refuse(filereading::systemReason(ENAMETOOLONG));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return refuse(QStringLiteral("The folder could not be created."));
    // The configuration may hold passwords.
    ::chmod(nativeName(folder).constData(), 0700);
    if (const int failure = writeStateFile(keptCopyPath(path), old))
        return refuse(filereading::systemReason(failure));
    if (const int failure = writeStateFile(markerPath(path), nativeName(path) + '\n'))
        return refuse(filereading::systemReason(failure));
    syncFolder(folder);
    return true;
}

void dropKeptCopy(const QString &path)
{
    forgetInterruptedSave(path);
    QFile::remove(keptCopyPath(path));
}

// Writes the file over; the old bytes are kept in the state folder meanwhile, and
// written back when the write fails.
Result writeInPlace(const QString &path, const QByteArray &target, const QByteArray &bytes, const Expected *expected,
                    QString *error)
{
    const int fd = ::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, filereading::systemReason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(error, filereading::systemReason(errno));
    if (!S_ISREG(status.st_mode))
        return fail(error, filereading::notRegularReason(path));
    if (expected && expected->beforeCompare)
        expected->beforeCompare();
    QByteArray old;
    QString reason;
    if (!readOpenFile(fd, &old, &reason))
        return fail(error, reason);
    if (expected && (expected->missing || old != expected->bytes))
        return Result::Changed;
    if (!keepPrevious(path, old, &reason))
        return fail(error, reason);
    const int failure = putContent(fd, bytes);
    if (!failure) {
        dropKeptCopy(path);
        return Result::WrittenInPlace;
    }
    reason = filereading::systemReason(failure);
    if (putContent(fd, old) == 0) {
        dropKeptCopy(path);
        return fail(error, reason);
    }
    // The marker stays: the next start offers the kept bytes back.
    return fail(error, QStringLiteral("%1\n\nThe file could not be put back as it was; its previous content is "
                                      "kept in %2.")
                           .arg(reason, QDir::toNativeSeparators(keptCopyPath(path))));
}

} // namespace

Result replaceFile(const QString &path, const QByteArray &bytes, const Expected *expected, QString *error)
{
    // A link stays a link: the file it leads to is the one replaced.
    QString targetPath = path;
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        targetPath = info.canonicalFilePath();
    const QByteArray target = nativeName(targetPath);
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return fail(error, filereading::systemReason(errno));
    if (exists && S_ISDIR(status.st_mode))
        return fail(error, filereading::systemReason(EISDIR));
    if (exists && !S_ISREG(status.st_mode))
        return fail(error, filereading::notRegularReason(path));
    if (exists) {
        // The file's own refusal (immutable, read-only mount, no right) in the
        // system's words; the rename would otherwise replace it regardless.
        const int probe = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0)
            return fail(error, filereading::systemReason(errno));
        ::close(probe);
        if (!(status.st_mode & 0222))
            return fail(error, QStringLiteral("%1 (the file is read-only).").arg(filereading::systemReason(EACCES)));
    }

    const QFileInfo targetInfo(targetPath);
    const QString folder = targetInfo.absolutePath();
    QByteArray temporary =
        nativeName(folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int failure = errno;
        // A folder that refuses a new file may still hold a file that may be written.
        if (exists && (failure == EACCES || failure == EPERM))
            return writeInPlace(path, target, bytes, expected, error);
        return fail(error, filereading::systemReason(failure));
    }
    // Every byte on the disk before the rename: a full disk or a size limit must
    // fail here, while the old file is still whole.
    int failure = putContent(fd, bytes);
    if (!failure && ::fchmod(fd, exists ? status.st_mode & 07777 : newFileMode()) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (failure) {
        ::unlink(temporary.constData());
        return fail(error, filereading::systemReason(failure));
    }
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
            return writeInPlace(path, target, bytes, expected, error);
        return fail(error, filereading::systemReason(failure));
    }
    syncFolder(folder);
    return Result::Replaced;
}

bool restoreKeptCopy(const QString &path, QString *error)
{
    QByteArray kept;
    const QString keptPath = keptCopyPath(path);
    if (filereading::readRegularFile(keptPath, filereading::LargestFile, &kept, error) != filereading::Read::Ok) {
        if (error && error->isEmpty())
            *error = filereading::systemReason(ENOENT);
        return false;
    }
    const int fd = ::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = filereading::systemReason(errno);
        return false;
    }
    struct stat status {};
    int failure = ::fstat(fd, &status) != 0 ? errno : 0;
    if (!failure && !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (error)
            *error = filereading::notRegularReason(path);
        return false;
    }
    if (!failure)
        failure = putContent(fd, kept);
    ::close(fd);
    if (failure) {
        if (error)
            *error = filereading::systemReason(failure);
        return false;
    }
    dropKeptCopy(path);
    return true;
}

#endif

} // namespace filereplacing
