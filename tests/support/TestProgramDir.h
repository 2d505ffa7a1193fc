#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class frmMain;

// A program directory in a temporary folder, optionally holding scorekeep.cfg.
class TestProgramDir {
public:
    // subFolder places the program directory deeper, e.g. on a path with blanks.
    explicit TestProgramDir(const QString &subFolder = {});
    QString path() const { return m_path; }
    QString file(const QString &name) const;
    QString configPath() const { return file(QStringLiteral("scorekeep.cfg")); }

    // A file that cannot be written whole fails the test; one that cannot be read reads empty.
    void writeConfig(const QByteArray &bytes) const;
    QByteArray readConfig() const;
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    // A main window on this directory, constructed and loaded (loadWindow run).
    std::unique_ptr<frmMain> openWindow(bool show = true) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Makes a temporary folder of this process the current one: a save creates the
// output's images folder relative to it.
void enterScratchFolder();
