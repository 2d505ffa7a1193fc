/*
 * Works out where a file's lock, marker and kept copy live, and makes sure the folder holding them
 * is private. The three paths share one name, hashed from the file's resolved path, so a link and
 * its target meet at the same files. Outside Windows, openPrivateFolder() vets the folder before
 * use, and its checks run on the folder itself, not on what a link points to.
 */
#include "files/StateFolder.h"

#include "files/Reasons.h"
#include "files/RenameReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value would make the folder depend on the current directory, so it counts as
    // unset.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/rosterpilot"));
}

QString stateKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist; the cleaned absolute path then
    // stands in, with links left unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString stateName(const QString &path)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(stateKey(path)), QCryptographicHash::Sha256);
    // 32 hex digits keep 16 of the hash's 32 bytes, which makes the name 39 characters long with
    // its prefix.
    return QStringLiteral("config-") + QString::fromLatin1(hash.toHex().left(32));
}

QString markerPath(const QString &path) { return stateFolder() + QLatin1Char('/') + stateName(path) + ".saving"; }

QString keptCopyPath(const QString &path) { return stateFolder() + QLatin1Char('/') + stateName(path) + ".kept"; }

QString lockPath(const QString &path) { return stateFolder() + QLatin1Char('/') + stateName(path) + ".lock"; }

#ifndef Q_OS_WIN

bool openPrivateFolder(const QString &folder, bool create, QString *why)
{
    const QByteArray name = QFile::encodeName(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    struct stat status {};
    // lstat() does not follow a link at this name, so a link fails the folder check below even
    // when it leads to a folder.
    if (::lstat(name.constData(), &status) != 0) {
        if (errno != ENOENT || !create) {
            *why = systemReason(errno);
            return false;
        }
        QDir().mkpath(QFileInfo(folder).absolutePath());
        // EEXIST means another process made something here since the lstat() above; the second
        // lstat() fetches its status for the same checks.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            *why = QStringLiteral("%1 could not be created: %2").arg(shown, systemReason(errno));
            return false;
        }
        if (::lstat(name.constData(), &status) != 0) {
            *why = systemReason(errno);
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
    // 022 is the write bit of group and others: 0755 passes and is narrowed to 0700 below, while
    // 0775 is refused.
    if (status.st_mode & 022) {
        *why = QStringLiteral("Other users may write to %1 (mode %2).")
                   .arg(shown)
                   .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return false;
    }
    // The configuration may hold passwords.
    if ((status.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0) {
        *why = systemReason(errno);
        return false;
    }
    return true;
}

bool openStateFolder(bool create, QString *why) { return openPrivateFolder(stateFolder(), create, why); }

bool writeStateFile(const QString &file, const QByteArray &bytes, QString *error)
{
    return replaceByRename(file, bytes, 0600, {}, error, file + QLatin1Char('.')) == Renamed::Replaced;
}

#endif

} // namespace files
