#include "tools/ClipboardCommands.h"

#include "mainwindow/frmMain.h"

ClipboardCommands::ClipboardCommands(frmMain *window) : QObject(window), m_window(window) {}
