#include "mainwindow/Main.h"

#include "mainwindow/frmMain.h"

#include <QFileInfo>

std::unique_ptr<frmMain> Main(const QString &programDirectory)
{
    auto window = std::make_unique<frmMain>(programDirectory);
    window->show();
    window->Form_Load();
    return window;
}
