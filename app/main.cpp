#include "mainwindow/Main.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QApplication>

#ifndef Q_OS_WIN
#include <csignal>
#endif

int main(int argc, char *argv[])
{
#ifndef Q_OS_WIN
    // A write past the file-size limit then fails with its error, and the save
    // says so, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(programinfo::organisation());
    QCoreApplication::setApplicationName(programinfo::title());
    std::unique_ptr<frmMain> window = Main(QCoreApplication::applicationDirPath());
    if (!window)
        return 1;
    return app.exec();
}
