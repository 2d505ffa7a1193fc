#include "mainwindow/Main.h"
#include "CommandLine.h"
#include "ScriptCommands.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace {

void nameTheProgram()
{
    QCoreApplication::setOrganizationName(programinfo::organisation());
    QCoreApplication::setApplicationName(programinfo::title());
    QCoreApplication::setApplicationVersion(programinfo::fullVersion());
}

} // namespace

int main(int argc, char *argv[])
{
#ifndef Q_OS_WIN
    // A write past the file-size limit then fails with its error, and the save
    // says so, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CommandLine line;
    {
        // Read before the window system is touched, so that --help and --version
        // answer in a terminal without a display.
        QCoreApplication reader(argc, argv);
        nameTheProgram();
        line = ParseCommandLine(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
        // Scripts, cron and ssh sessions: the window system is never touched.
        if (line.runsWithoutWindow())
            return runScriptCommand(line);
    }
    if (line.action != CommandLine::Action::Open) {
        std::FILE *out = line.action == CommandLine::Action::Usage ? stderr : stdout;
        std::fputs(line.text.toLocal8Bit().constData(), out);
        return line.exitStatus();
    }

    QApplication app(argc, argv);
    nameTheProgram();
    // The desktop entry's name ties the window to its menu entry and dock icon.
    QGuiApplication::setDesktopFileName(programinfo::desktopEntryName());
    QApplication::setWindowIcon(QIcon(QPixmap(mainwindowlayout::programIcon())));
    std::unique_ptr<frmMain> window = Main(line.programDirectory, !line.folderGiven);
    if (!window)
        return 1;
    return app.exec();
}
