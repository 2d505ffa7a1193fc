#include "engine/MessageLogs.h"

#include "mainwindow/frmMain.h"

MessageLogs::MessageLogs(frmMain *window) : QObject(window), m_window(window) {}
