#include "mainwindow/Main.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(programinfo::organisation());
    QCoreApplication::setApplicationName(programinfo::title());
    std::unique_ptr<frmMain> window = Main(QCoreApplication::applicationDirPath());
    if (!window)
        return 1;
    return app.exec();
}
