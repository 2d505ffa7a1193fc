/*
 * Stores the content a save is about to replace as numbered files in a private folder per
 * configuration, and lists, reads and deletes them. keep() makes the folders, removes stale
 * temporary files, compares the bytes with the newest entry, writes a new one if they differ, and
 * then trims the oldest. There is no index: the file names carry number and time, so the names
 * writeEntry() builds and the pattern in entryName() must change together. The only state held in
 * memory between calls is the step hook.
 */
#include "config/SaveHistory.h"

#include "files/Reasons.h"
#include "files/StateFolder.h"
#include "files/WholeRead.h"
#include "files/WholeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace savehistory {

namespace {

std::function<void(Step)> &stepHook()
{
    static std::function<void(Step)> hook;
    return hook;
}

void reach(Step step)
{
    // Calling an empty std::function throws, so the hook is tested first.
    if (stepHook())
        stepHook()(step);
}

QString historyRoot() { return files::stateFolder() + QStringLiteral("/history"); }

const QRegularExpression &entryName()
{
    // At most nine digits, so toInt() cannot overflow: 999999999 is below 2147483647. Files with
    // other names are passed over in the listing.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})-(\\d{8}-\\d{6}\\.\\d{3})Z\\.cfg$"));
    return pattern;
}

QString timeFormat() { return QStringLiteral("yyyyMMdd-HHmmss.zzz"); }

// Oldest first.
QList<Entry> entriesOldestFirst(const QString &folder)
{
    QList<Entry> found;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = entryName().match(file.fileName());
        if (!match.hasMatch())
            continue;
        Entry entry;
        entry.number = match.captured(1).toInt();
        entry.kept = QDateTime::fromString(match.captured(2), timeFormat());
        // fromString() gives local time, as the Z lies outside the captured text; this relabels
        // the same clock reading as UTC without shifting it.
        entry.kept.setTimeSpec(Qt::UTC);
        entry.size = file.size();
        entry.path = file.absoluteFilePath();
        found.append(entry);
    }
    // By number and not by time, so a clock set back does not reorder the entries.
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) { return a.number < b.number; });
    return found;
}

// The configuration may hold passwords: the folders are the user's alone.
bool makePrivateFolder(const QString &folder, QString *error)
{
#ifdef Q_OS_WIN
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return files::failWith(
            false, error, QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
    return true;
#else
    // Another user's folder, a link, or one others may write to would hand the entries to someone else.
    QString why;
    if (!files::openPrivateFolder(folder, true, &why))
        return files::failWith(false, error, why);
    return true;
#endif
}

#ifndef Q_OS_WIN

QByteArray nativeName(const QString &path) { return QFile::encodeName(path); }

// Writes the entry beside its folder, then links it in under the first free
// number: another save of the same file never takes its place.
bool writeEntry(const QString &folder, const QString &temporaryPrefix, int number, const QByteArray &bytes,
                QString *error)
{
    // mkostemp() writes the chosen name over the X's in this buffer, so the later link() and
    // unlink() use the real name.
    QByteArray temporary = nativeName(temporaryPrefix + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // 0600
    if (fd < 0)
        return files::failWith(false, error, files::systemReason(errno));
    int failure = files::writeWholeFile(fd, bytes);
    // close() can report a write error too; an earlier failure keeps its own reason.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (failure) {
        ::unlink(temporary.constData());
        return files::failWith(false, error, files::systemReason(failure));
    }
    reach(Step::TemporaryWritten);
    const QString time = QDateTime::currentDateTimeUtc().toString(timeFormat());
    for (;; ++number) {
        const QString name = QStringLiteral("%1-%2Z.cfg").arg(number, 6, 10, QLatin1Char('0')).arg(time);
        // link() fails with EEXIST where a rename would replace the file; the number then goes up
        // by one and is tried with the same time. Hard links work only within one file system, so
        // the temporary file has to stay on that of the entry folder.
        if (::link(temporary.constData(), nativeName(folder + QLatin1Char('/') + name).constData()) == 0)
            break;
        if (errno != EEXIST) {
            // Saved before unlink(), which may overwrite errno.
            failure = errno;
            ::unlink(temporary.constData());
            return files::failWith(false, error, files::systemReason(failure));
        }
    }
    ::unlink(temporary.constData());
    files::syncFolder(folder);
    files::syncFolder(QFileInfo(temporaryPrefix).absolutePath());
    return true;
}

#else

bool writeEntry(const QString &folder, const QString &, int number, const QByteArray &bytes, QString *error)
{
    const QString time = QDateTime::currentDateTimeUtc().toString(timeFormat());
    QString path;
    // commit() replaces a file already at the path, so taken names are passed over first by
    // raising the number.
    do {
        path = folder + QStringLiteral("/%1-%2Z.cfg").arg(number++, 6, 10, QLatin1Char('0')).arg(time);
    } while (QFileInfo::exists(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return files::failWith(false, error, file.errorString());
    reach(Step::TemporaryWritten);
    return true;
}

#endif

// Temporary files that a process cut off during a keep left beside the folder.
void removeLeftovers(const QString &root, const QString &temporaryPrefix)
{
    const QString prefix = QFileInfo(temporaryPrefix).fileName() + QLatin1Char('.');
    // Ten minutes of age spare the temporary file of a keep still running in another process.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QFileInfoList files = QDir(root).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (file.fileName().startsWith(prefix) && file.lastModified().toUTC() < stale)
            QFile::remove(file.absoluteFilePath());
}

} // namespace

QString folderFor(const QString &configPath) { return historyRoot() + QLatin1Char('/') + files::stateName(configPath); }

bool keepingEnabled() { return QSettings().value(QStringLiteral("History/Keep"), true).toBool(); }

bool keep(const QString &configPath, const QByteArray &bytes, QString *error)
{
    const QString root = historyRoot();
    const QString folder = folderFor(configPath);
    if (!makePrivateFolder(files::stateFolder(), error) || !makePrivateFolder(root, error)
        || !makePrivateFolder(folder, error))
        return false;
    const QString temporaryPrefix = root + QStringLiteral("/.") + files::stateName(configPath);
    removeLeftovers(root, temporaryPrefix);

    QList<Entry> kept = entriesOldestFirst(folder);
    QByteArray newest;
    // The size from the listing is compared before anything is read. A newest entry that cannot be
    // read counts as different, so the content is kept again.
    const bool sameAsNewest =
        !kept.isEmpty() && kept.last().size == bytes.size() && read(kept.last(), &newest) && newest == bytes;
    if (!sameAsNewest) {
        // Numbering goes on from the newest entry, so trimming the oldest frees no number for
        // reuse: with 3 to 22 kept, the next is 23.
        if (!writeEntry(folder, temporaryPrefix, kept.isEmpty() ? 1 : kept.last().number + 1, bytes, error))
            return false;
        reach(Step::EntryInPlace);
    }

    // Also after a keep cut off before this point.
    kept = entriesOldestFirst(folder);
    qint64 total = 0;
    for (const Entry &entry : kept)
        total += entry.size;
    // With 21 entries the oldest goes; a single entry above MostBytes stays, as the first
    // condition fails. total has to be lowered while first() is still the entry being dropped.
    while (kept.size() > 1 && (kept.size() > MostEntries || total > MostBytes)) {
        QFile::remove(kept.first().path);
        total -= kept.first().size;
        kept.removeFirst();
    }
    return true;
}

bool keepBeforeReplace(const QString &configPath, const QByteArray &content, QString *error)
{
    // With the setting off nothing is tried and the result is true, so false means a keep that
    // failed.
    return !keepingEnabled() || keep(configPath, content, error);
}

QList<Entry> entries(const QString &configPath)
{
    QList<Entry> found = entriesOldestFirst(folderFor(configPath));
    std::reverse(found.begin(), found.end());
    return found;
}

bool read(const Entry &entry, QByteArray *bytes, QString *error)
{
    return files::readWhole(entry.path, files::LargestFile, bytes, error) == files::Read::Ok;
}

bool removeAll(const QString &configPath, QString *error)
{
    const QString folder = folderFor(configPath);
    // No folder means no entries, which counts as done.
    if (!QFileInfo::exists(folder))
        return true;
    if (!QDir(folder).removeRecursively())
        return files::failWith(
            false, error, QStringLiteral("The folder %1 could not be removed.").arg(QDir::toNativeSeparators(folder)));
    return true;
}

void setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

} // namespace savehistory
