#include "platform/ProcessGroup.h"

#include <QProcess>

#ifndef Q_OS_WIN
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace processgroup {

#ifdef Q_OS_WIN

// On paper: a job object assigned at the start, closed with the run.
void startInOwnGroup(QProcess &) {}

bool signalGroup(qint64, Signal) { return false; }

int runningMembers(qint64) { return 0; }

#else

void startInOwnGroup(QProcess &process)
{
    // A session of its own: Stop reaches the engine's children, and a terminal's
    // signals meant for this program do not reach the engine.
    process.setChildProcessModifier([] { ::setsid(); });
}

bool signalGroup(qint64 leader, Signal signal)
{
    return leader > 0 && ::kill(-pid_t(leader), signal == Signal::Kill ? SIGKILL : SIGTERM) == 0;
}

int runningMembers(qint64 leader)
{
    if (leader <= 0 || (::kill(-pid_t(leader), 0) != 0 && errno == ESRCH))
        return 0;
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isProcess = false;
        entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == leader)
            ++count;
    }
    return count;
}

#endif

} // namespace processgroup
