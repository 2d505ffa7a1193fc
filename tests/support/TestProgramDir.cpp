/*
 * Lays out a program directory inside a temporary folder that is deleted with the object. The
 * configuration methods go through writeFile and readFile, which resolve names against that
 * directory.
 */
#include "TestProgramDir.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// m_path is built from m_dir, so m_dir must stay declared first.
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
    const QString path = file(name);
    // The name may contain subfolders, which are created here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY2(writeFileBytes(path, bytes), qPrintable(QStringLiteral("cannot write ") + path));
}

QByteArray TestProgramDir::readFile(const QString &name) const { return readFileBytes(file(name)); }

void enterScratchFolder()
{
    // Static, because the process keeps working in this folder after the call.
    static QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QDir::setCurrent(scratch.path());
}
