#include "files/ReplaceFile.h"

#include "files/FileSteps.h"
#include "files/Reasons.h"
#include "files/RenameReplace.h"
#include "files/WholeRead.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifndef Q_OS_WIN
#include "files/FileDescriptor.h"
#include "files/InPlaceWrite.h"
#include "files/KeptCopy.h"
#include "files/NewFileMode.h"
#include "files/StateFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

enum class Comparison { Same, Changed, Unreadable };

Comparison compareWithExpected(const QString &path, const Expected &expected, QString *error)
{
    QByteArray now;
    switch (readWhole(path, LargestFile, &now, error)) {
    case Read::Missing:
        return expected.missing ? Comparison::Same : Comparison::Changed;
    case Read::Ok:
        return !expected.missing && now == expected.bytes ? Comparison::Same : Comparison::Changed;
    case Read::TooLarge:
        return Comparison::Changed;
    case Read::NotRegular:
    case Read::Failed:
        break;
    }
    return Comparison::Unreadable;
}

// The new file whole beside path, about to replace it: the last look at what
// it holds. Same lets the rename go on.
Comparison lastLook(const QString &path, const Expected *expected, QString *error)
{
    reach(Step::BeforeRename, path);
    return expected ? compareWithExpected(path, *expected, error) : Comparison::Same;
}

#ifndef Q_OS_WIN

// What a killed save leaves: its new file beside the configuration and its
// unfinished state files. Only while the lock is held, so none of them is live.
void removeLeftovers(const QString &path, const QString &target)
{
    // One listing of each folder: this runs in every locked save.
    const auto removeMatching = [](const QString &folder, const QStringList &prefixes) {
        QStringList patterns;
        for (const QString &prefix : prefixes)
            patterns << prefix + QStringLiteral("??????");
        QDir dir(folder);
        const QStringList names = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            // A pattern's characters of its own (a linked target's name) must not widen it.
            const bool exact = std::any_of(prefixes.begin(), prefixes.end(), [&name](const QString &prefix) {
                return name.size() == prefix.size() + 6 && name.startsWith(prefix);
            });
            const QByteArray file = QFile::encodeName(dir.filePath(name));
            struct stat status {};
            if (exact && ::lstat(file.constData(), &status) == 0 && S_ISREG(status.st_mode)
                && status.st_uid == ::geteuid())
                ::unlink(file.constData());
        }
    };
    const QString beside = besidePrefix(target);
    removeMatching(QFileInfo(beside).absolutePath(), {QFileInfo(beside).fileName()});
    const QString name = stateName(path);
    removeMatching(stateFolder(), {name + QStringLiteral(".kept."), name + QStringLiteral(".saving.")});
}

#endif

} // namespace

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

#ifdef Q_OS_WIN

// On paper: no lock and no write in place.
Result replaceLocked(const QString &path, const QByteArray &bytes, const Expected *expected, const SaveLock &,
                     QString *error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failWith(Result::Failed, error, systemReason(EISDIR));
    if (info.exists() && !info.isWritable())
        return failWith(Result::Failed, error, systemReason(EACCES));
    Comparison now = Comparison::Same;
    switch (replaceByRename(
        path, bytes, 0, [&] { return (now = lastLook(path, expected, error)) == Comparison::Same; }, error)) {
    case Renamed::Replaced:
        reach(Step::Replaced, path);
        return Result::Replaced;
    case Renamed::Stopped:
        return now == Comparison::Changed ? Result::Changed : Result::Failed;
    case Renamed::Refused:
    case Renamed::Failed:
        break;
    }
    return Result::Failed;
}

#else

Result replaceLocked(const QString &path, const QByteArray &bytes, const Expected *expected, const SaveLock &lock,
                     QString *error)
{
    // A link stays a link: the file it leads to is the one replaced.
    QString targetPath = path;
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        targetPath = info.canonicalFilePath();
    const QByteArray target = QFile::encodeName(targetPath);

    if (lock.held())
        removeLeftovers(path, targetPath);

    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return failWith(Result::Failed, error, systemReason(errno));
    if (exists && S_ISDIR(status.st_mode))
        return failWith(Result::Failed, error, systemReason(EISDIR));
    if (exists && !S_ISREG(status.st_mode))
        return failWith(Result::Failed, error, notRegularReason(path));
    if (exists) {
        // The file's own refusal (immutable, read-only mount, no right) in the
        // system's words; the rename would otherwise replace it regardless.
        const FileDescriptor probe(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!probe.valid())
            return failWith(Result::Failed, error, systemReason(errno));
        if (!(status.st_mode & 0222))
            return failWith(Result::Failed, error,
                            QStringLiteral("%1 (the file is read-only).").arg(systemReason(EACCES)));
    }

    Comparison now = Comparison::Same;
    const unsigned mode = exists ? unsigned(status.st_mode & 07777) : newFileMode();
    switch (replaceByRename(
        targetPath, bytes, mode, [&] { return (now = lastLook(path, expected, error)) == Comparison::Same; }, error)) {
    case Renamed::Replaced:
        break;
    case Renamed::Stopped:
        return now == Comparison::Changed ? Result::Changed : Result::Failed;
    case Renamed::Refused:
        // A folder that refuses a new file, or a sticky one that refuses to
        // replace another user's file, may still hold a file that may be written.
        if (exists)
            return writeInPlace(path, targetPath, bytes, expected, lock, error);
        return Result::Failed;
    case Renamed::Failed:
        return Result::Failed;
    }
    reach(Step::Replaced, path);
    // The file is whole and new: an earlier save's kept copy has nothing left to offer.
    if (lock.held())
        dropKeptCopy(path);
    return Result::Replaced;
}

#endif

} // namespace files
