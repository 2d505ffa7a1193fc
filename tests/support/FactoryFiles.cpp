/*
 * Creates empty files under the names in the schema's default lists, so the set follows the schema
 * when a default changes.
 */
#include "FactoryFiles.h"
#include "TestProgramDir.h"

#include "config/ConfigSchema.h"

void writeFactoryFiles(const TestProgramDir &dir)
{
    using schema::Setting;
    for (const QString &log : schema::row(Setting::LogPaths).defaults)
        dir.writeFile(log, "");
    // The custom rank template's default is used as it stands, while the other templates' defaults
    // are names that still need ".htmlt" appended.
    QStringList templates = {schema::row(Setting::CustomRankTemplate).defaults.value(0)};
    for (Setting id : {Setting::MainTemplates, Setting::MapTemplates, Setting::GameTemplates})
        for (const QString &name : schema::row(id).defaults)
            templates << name + QStringLiteral(".htmlt");
    for (Setting id :
         {Setting::GameListTemplate, Setting::GameListLoopTemplate, Setting::LastGameTemplate, Setting::PlayerTemplate})
        templates << schema::row(id).defaults.value(0) + QStringLiteral(".htmlt");
    for (const QString &name : templates)
        dir.writeFile(name, "");
}
