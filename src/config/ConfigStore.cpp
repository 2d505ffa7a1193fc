/*
 * Reads and changes scorekeep.cfg in the program directory, keeping no parsed content between
 * calls. Each change to the file loads the whole document, edits it in memory and saves it, so a
 * failed load ends the change before anything is written. Clearing follows the section list of the
 * schema. A second form of it works on a document the caller already holds and leaves the saving
 * to the caller.
 */
#include "config/ConfigStore.h"

#include "config/ConfigSchema.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"

#include <QDir>

ConfigStore::ConfigStore(QString programDirectory) : m_programDirectory(std::move(programDirectory)) {}

QString ConfigStore::ConfigFilePath() const
{
    return QDir(m_programDirectory).filePath(QStringLiteral("scorekeep.cfg"));
}

QString ConfigStore::ReadIni(const QString &section, const QString &key) const
{
    IniDocument document;
    if (!document.load(ConfigFilePath()))
        return {};
    QByteArray sectionBytes;
    // A file that cannot be loaded gives the same empty text, so the caller cannot tell the two
    // apart.
    if (!configtext::encode(section, document.encoding(), &sectionBytes))
        return {};
    return document.text(sectionBytes, key);
}

bool ConfigStore::WriteIni(const QString &section, const QString &key, const QString &value, QString *error) const
{
    IniDocument document;
    if (!document.load(ConfigFilePath(), error))
        return false;
    if (!document.setText(document.encodedText(section), key, value, error))
        return false;
    return document.save(ConfigFilePath(), error);
}

IniDocument::ClearedSection ConfigStore::sectionClearing(const QString &section)
{
    IniDocument::ClearedSection cleared{configtext::encode(section), {}};
    // The section is captured by copy because the function outlives this call. The user variables
    // get no function: they have no rows, so writtenAgain() would answer false for each of their
    // keys.
    if (section.compare(schema::UserVarsSection, Qt::CaseInsensitive) != 0)
        cleared.writtenBack = [section](QByteArrayView key) { return schema::writtenAgain(section, key); };
    return cleared;
}

bool ConfigStore::ClearSectionKeys(const QString &section, QString *error) const
{
    IniDocument document;
    if (!document.load(ConfigFilePath(), error))
        return false;
    document.clearSectionKeys(QList<IniDocument::ClearedSection>{sectionClearing(section)});
    return document.save(ConfigFilePath(), error);
}

bool ConfigStore::ClearConfigSections(QString *error, const std::function<void()> &processEvents) const
{
    bool ok = true;
    // Each section costs one load and one save. A failure does not stop the loop: the other
    // sections are still tried, and the first reason is the one reported.
    for (const QString &section : schema::clearOrder()) {
        QString reason;
        if (!ClearSectionKeys(section, &reason) && ok) {
            ok = false;
            if (error)
                *error = reason;
        }
        if (processEvents)
            processEvents();
    }
    return ok;
}

void ConfigStore::ClearConfigSections(IniDocument &document, const std::function<void()> &processEvents)
{
    // The sections are gathered first so that the document is cleared in one call.
    QList<IniDocument::ClearedSection> sections;
    for (const QString &section : schema::clearOrder())
        sections << sectionClearing(section);
    document.clearSectionKeys(sections);
    // The window stays responsive while it clears, once per section, as it does
    // clearing the file section by section.
    for (qsizetype i = 0; processEvents && i < sections.size(); ++i)
        processEvents();
}
