#include "mainwindow/RecentFolders.h"

#include "config/ConfigStore.h"
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace recentfolders {

namespace {

const char *const Group = "RecentFolders";
const char *const Key = "Folders";

QString key() { return QString::fromLatin1(Group) + QLatin1Char('/') + QString::fromLatin1(Key); }

// One spelling per folder, so that "a/b" and "a/b/" are one entry.
QString clean(const QString &folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

} // namespace

QStringList stored()
{
    QSettings settings(programinfo::organisation(), programinfo::title());
    QStringList folders = settings.value(key()).toStringList();
    folders.removeAll(QString());
    return folders.mid(0, Kept);
}

QStringList available()
{
    QStringList folders;
    for (const QString &folder : stored())
        if (QFileInfo(ConfigStore(folder).ConfigFilePath()).isFile())
            folders << folder;
    return folders;
}

void add(const QString &folder)
{
    const QString entry = clean(folder);
    QStringList folders = stored();
    folders.removeAll(entry);
    folders.prepend(entry);
    QSettings settings(programinfo::organisation(), programinfo::title());
    settings.setValue(key(), folders.mid(0, Kept));
}

void clear()
{
    QSettings settings(programinfo::organisation(), programinfo::title());
    settings.remove(QString::fromLatin1(Group));
}

} // namespace recentfolders
