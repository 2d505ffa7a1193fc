/*
 * Sets up a program directory with its configuration, opens the main window on it and waits for
 * the platform to show it.
 */
#include "WindowFixture.h"

#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QtTest>

WindowFixture::WindowFixture() = default;

// Defined here, where frmMain is a complete type: destroying the unique_ptr needs that, and the
// header only declares the class.
WindowFixture::~WindowFixture() = default;

bool WindowFixture::open(const QByteArray &config, bool active)
{
    dir = std::make_unique<TestProgramDir>();
    dir->writeConfig(config);
    window = dir->openWindow();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    if (!active)
        return true;
    QApplication::setActiveWindow(window.get());
    return QTest::qWaitForWindowActive(window.get());
}

void WindowFixture::close()
{
    // The window goes before the directory it was opened on.
    window.reset();
    dir.reset();
}
