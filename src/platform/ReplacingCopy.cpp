#include "platform/ReplacingCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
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
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, in.errorString());
    QTemporaryFile out(existing.absolutePath() + QStringLiteral("/.") + existing.fileName()
                       + QStringLiteral(".XXXXXX"));
    if (!out.open())
        return fail(error, out.errorString());
    char buffer[64 * 1024];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
        if (out.write(buffer, n) != n)
            return fail(error, out.errorString());
    if (in.error() != QFileDevice::NoError)
        return fail(error, in.errorString());
    if (!out.flush())
        return fail(error, out.errorString());
#ifdef Q_OS_UNIX
    // On the disk before the rename, so that a crash leaves the old file or the copy.
    if (::fsync(out.handle()) != 0)
        return fail(error, QStringLiteral("The copy could not be written to the disk."));
#endif
    // A file that was there keeps its permissions; a new one (also in place of a
    // link) is readable by all, as an output folder served to the web needs.
    const bool replacesFile = existing.exists() && !existing.isSymLink();
    out.setPermissions(replacesFile ? existing.permissions()
                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther);
    out.close();

    // The standard rename replaces the name itself: a link is not followed.
    std::error_code failure;
    std::filesystem::rename(QFileInfo(out.fileName()).filesystemFilePath(), existing.filesystemFilePath(), failure);
    if (failure)
        return fail(error, QString::fromStdString(failure.message()));
    out.setAutoRemove(false); // it is the target now
    return true;
}

} // namespace replacingcopy
