/*
 * Runs the built program as a child without a display and collects its exit code and output. For
 * an unprivileged run the state folder changes owner before the start and returns to root once the
 * wait is over, whether or not the child finished.
 */
#include "ProgramRun.h"

#include "Unprivileged.h"

#include <QProcess>

#include <grp.h>
#include <unistd.h>

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

Ran runProgram(const QStringList &arguments, bool asNobody, const QString &outputFile)
{
    constexpr uid_t Nobody = 65534;
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    const bool handedOver = asNobody && ::geteuid() == 0;
    if (handedOver) {
        // Runs in the child before the program. The user id goes last, since without root the
        // groups could no longer be changed.
        process.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(125);
        });
        // The state folder is used only by the user it belongs to.
        handStateFolderTo(Nobody);
    }
    process.start(QStringLiteral(RP_PROGRAM_EXE), arguments);
    Ran ran;
    const bool finished = process.waitForFinished(120000);
    if (handedOver)
        handStateFolderTo(0);
    // After a timeout or crash the defaults stand: status -1 and no output.
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        return ran;
    ran.status = process.exitCode();
    ran.out = process.readAllStandardOutput();
    ran.err = process.readAllStandardError();
    return ran;
}
