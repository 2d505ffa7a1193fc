#pragma once

#include "config/ConfigSchema.h"

#include <QList>
#include <QString>

#include <optional>

class IniDocument;

// What a run of the engine would trip over, found before it runs: the files and
// folders the settings name, and keys the file holds twice. Paths are resolved
// as the engine's run resolves them, from the engine folder.
namespace settingscheck {

enum class Severity { Error, Warning };

struct Problem {
    Severity severity = Severity::Error;
    // As the file spells them; for the engine itself no section, and its file name.
    QString section;
    QString key;
    QString message;
    // The setting whose control fixes it, and the entry of a list or the number
    // of a numbered key (-1 for none); no setting when only the file can.
    std::optional<schema::Setting> setting;
    int element = -1;
};

struct EngineFolder {
    QString programDirectory;
    // The engine's executable, as the run starts it.
    QString enginePath;
    // Less free space than this on the output folder's volume is worth a warning.
    qint64 minimumFreeBytes = 10 * 1024 * 1024;
};

// Errors first, then warnings: the engine, the game logs, the templates, the
// folders, the image, the lists' lengths, keys set twice.
QList<Problem> check(const IniDocument &settings, const EngineFolder &folder);

bool hasErrors(const QList<Problem> &problems);
int count(const QList<Problem> &problems, Severity severity);

// "[Logs] logpath0", or the engine's file name.
QString settingName(const Problem &problem);

} // namespace settingscheck
