#include "mainwindow/RecentFolders.h"

#include "config/ConfigStore.h"
#include "mainwindow/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace recentfolders {

namespace {

// One spelling per folder, so that "a/b" and "a/b/" are one entry.
QString clean(const QString &folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

} // namespace

QStringList stored() { return UserSettings().recentFolders().mid(0, Kept); }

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
    // Folders that have lost their file give up their places to ones that exist.
    QStringList folders = available();
    folders.removeAll(entry);
    folders.prepend(entry);
    UserSettings().setRecentFolders(folders.mid(0, Kept));
}

void clear() { UserSettings().clearRecentFolders(); }

} // namespace recentfolders
