#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// The built program run as a shell script or cron runs it, and what it gave back.
struct Ran {
    int status = -1; // -1 when it did not end by itself
    QByteArray out;
    QByteArray err;
};

// This test's environment with nothing that leads to a display.
QProcessEnvironment withoutDisplay();

// asNobody: as an account that permissions apply to, where the test runs as
// root; the state folder is that account's while the program runs. With
// outputFile, standard output goes there instead (out stays empty).
Ran runProgram(const QStringList &arguments, bool asNobody = false, const QString &outputFile = QString());
