/*
 * Puts a /bin/sh line before the given body and sets the execute bits, without which the script
 * could not be started as a program.
 */
#include "ScriptEngine.h"
#include "TestProgramDir.h"

#include "platform/ProgramInfo.h"

#include <QFile>
#include <QtTest>

void writeScriptEngine(const TestProgramDir &dir, const QByteArray &body)
{
    const QString name = programinfo::engineFileName();
    dir.writeFile(name, "#!/bin/sh\n" + body);
    QVERIFY(QFile::setPermissions(dir.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup));
}
