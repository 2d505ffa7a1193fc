#include "mainwindow/SettingsIo.h"

#include "mainwindow/frmMain.h"

SettingsIo::SettingsIo(frmMain *window) : QObject(window), m_window(window) {}
