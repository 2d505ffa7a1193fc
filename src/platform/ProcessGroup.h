#pragma once

#include <QtGlobal>

class QProcess;

// The engine and whatever it starts, reached as one: on Unix a session (and
// process group) of its own led by the engine; on Windows a job object would
// hold them (not built here).
namespace processgroup {

// Makes the process, once started, the leader of a group of its own.
void startInOwnGroup(QProcess &process);

enum class Signal { Terminate, Kill };
// Signals every process still in the group the process leader started; false
// where there is no such group (not started, or not on this system).
bool signalGroup(qint64 leader, Signal signal);

// The processes still running in that group, the leader included.
int runningMembers(qint64 leader);

} // namespace processgroup
