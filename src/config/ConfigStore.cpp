#include "config/ConfigStore.h"

#include <QDir>

ConfigStore::ConfigStore(QString programDirectory) : m_programDirectory(std::move(programDirectory)) {}

QString ConfigStore::ConfigFilePath() const
{
    return QDir(m_programDirectory).filePath(QStringLiteral("scorekeep.cfg"));
}
