#pragma once

#include "config/IniDocument.h"

#include <QString>

#include <functional>

// Access to scorekeep.cfg in the program directory. ReadIni and WriteIni go to the
// file on every call; the whole load and save use IniDocument instead.
class ConfigStore {
public:
    explicit ConfigStore(QString programDirectory);

    QString programDirectory() const { return m_programDirectory; }
    // Another engine folder opened in the same window.
    void setProgramDirectory(const QString &programDirectory) { m_programDirectory = programDirectory; }
    // Formed afresh on every call.
    QString ConfigFilePath() const;

    // The value whole (never cut), or empty when the file, section or key is missing.
    QString ReadIni(const QString &section, const QString &key) const;
    // True when the file was written; false, with a reason, when it could not be
    // or the section name cannot be written. A line break in any text is written as a space.
    bool WriteIni(const QString &section, const QString &key, const QString &value, QString *error = nullptr) const;

    // Drops the key lines of one section that a save writes again (every line
    // but the comments of the user variables; headers stay) by replacing
    // the file in one step. False, with a reason, when the file could not be replaced.
    bool ClearSectionKeys(const QString &section, QString *error = nullptr) const;
    // The seven owned sections in turn; processEvents runs after each. Goes on
    // after a failure; false, with the first reason, when any section failed.
    bool ClearConfigSections(QString *error = nullptr, const std::function<void()> &processEvents = {}) const;
    // The same clearing on a document in memory.
    static void ClearConfigSections(IniDocument &document, const std::function<void()> &processEvents = {});
    // What the clearing drops of one section. The save writes every user variable
    // again, so that section loses every line but its comments; any other
    // section loses only the keys the save writes again, so that an option the
    // window does not show stays.
    static IniDocument::ClearedSection sectionClearing(const QString &section);

private:
    QString m_programDirectory;
};
