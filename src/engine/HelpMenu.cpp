#include "engine/HelpMenu.h"

#include "mainwindow/frmMain.h"

HelpMenu::HelpMenu(frmMain *window) : QObject(window), m_window(window) {}
