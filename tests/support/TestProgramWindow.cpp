// The one part of TestProgramDir that needs the window, apart so that the
// configuration's tests link without it.

#include "TestProgramDir.h"

#include "mainwindow/frmMain.h"

std::unique_ptr<frmMain> TestProgramDir::openWindow(bool show) const
{
    auto window = std::make_unique<frmMain>(path());
    if (show)
        window->show();
    window->loadWindow();
    return window;
}
