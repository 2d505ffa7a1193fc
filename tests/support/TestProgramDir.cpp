#include "TestProgramDir.h"

#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

TestProgramDir::TestProgramDir(const QString &subFolder)
    : m_path(subFolder.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(subFolder))
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_path));
}

QString TestProgramDir::file(const QString &name) const { return QDir(m_path).filePath(name); }

void TestProgramDir::writeConfig(const QByteArray &bytes) const { writeFile(QStringLiteral("scorekeep.cfg"), bytes); }

QByteArray TestProgramDir::readConfig() const { return readFile(QStringLiteral("scorekeep.cfg")); }

void TestProgramDir::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
}

QByteArray TestProgramDir::readFile(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::unique_ptr<frmMain> TestProgramDir::openWindow(bool show) const
{
    auto window = std::make_unique<frmMain>(path());
    if (show)
        window->show();
    window->Form_Load();
    return window;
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
}

void enterScratchFolder()
{
    static QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QDir::setCurrent(scratch.path());
}
