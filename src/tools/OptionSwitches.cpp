#include "tools/OptionSwitches.h"

#include "mainwindow/frmMain.h"

OptionSwitches::OptionSwitches(frmMain *window) : QObject(window), m_window(window) {}
