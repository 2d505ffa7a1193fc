/*
 * Reads and writes whole files for tests and keeps a test's settings and state away from the
 * user's own. The isolation works through QSettings paths and the environment, so it must come
 * before the code that looks there. isolateUserSettings includes isolateStateFolder.
 */
#include "TestFiles.h"

#include "config/SaveHistory.h"
#include "platform/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too, not only an error.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QList<QByteArray> historyBytes(const QString &configPath)
{
    QList<QByteArray> all;
    for (const savehistory::Entry &entry : savehistory::entries(configPath)) {
        QByteArray bytes;
        // A version that cannot be read ends the program, so the list never silently lacks one.
        if (!savehistory::read(entry, &bytes))
            qFatal("cannot read %s", qPrintable(entry.path));
        all << bytes;
    }
    return all;
}

QString isolateStateFolder()
{
    // A child of a test uses its parent's, which looks there after killing it.
    if (qEnvironmentVariableIsSet("RP_TEST_STATE_HOME"))
        return qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/rosterpilot");
    // Static, so the folder lasts until the process exits and not just until this call returns.
    static QTemporaryDir stateHome;
    const QString own = stateHome.filePath(QStringLiteral("rosterpilot"));
    QDir().mkpath(own);
    // QTemporaryDir makes its folder for the owner alone; another user must be able to pass
    // through it to reach the state folder inside.
    QFile::setPermissions(stateHome.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));
    // Marks the environment for child processes; a second call in this process also takes the
    // early return above.
    qputenv("RP_TEST_STATE_HOME", "1");
    return own;
}

void isolateUserSettings()
{
    // A folder of this process's own, so test executables running side by side
    // never see each other's window settings.
    static QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(programinfo::organisation());
    QCoreApplication::setApplicationName(programinfo::title());
    isolateStateFolder();
}
