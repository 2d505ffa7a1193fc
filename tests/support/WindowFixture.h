#pragma once

#include "TestProgramDir.h"

#include <QByteArray>

#include <memory>

class frmMain;

// A program directory holding a configuration, and the main window shown on it:
// made anew for each test (open in init, close in cleanup), so that no test
// starts from what another left in the window.
struct WindowFixture {
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // The window exposed and, with active, holding the input focus; false when
    // it did not get there, for QVERIFY.
    [[nodiscard]] bool open(const QByteArray &config, bool active = false);
    void close();

    std::unique_ptr<TestProgramDir> dir;
    std::unique_ptr<frmMain> window;
};
