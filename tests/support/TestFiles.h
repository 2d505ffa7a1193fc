#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray readFileBytes(const QString &path);

// Writes the file anew; false when it could not be written whole, for QVERIFY.
[[nodiscard]] bool writeFileBytes(const QString &path, const QByteArray &bytes);

// The content of each version the configuration's history keeps, newest
// first; the test ends when one cannot be read.
QList<QByteArray> historyBytes(const QString &configPath);

// Points XDG_STATE_HOME at a folder of this process's own (or its parent test's);
// returns it. Child processes inherit it. Unprivileged hands it to its user.
QString isolateStateFolder();

// Isolates QSettings of the calling test executable, under the program's own
// names, and its state folder; call once, e.g. in initTestCase.
void isolateUserSettings();
