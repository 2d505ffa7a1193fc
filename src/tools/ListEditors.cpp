#include "tools/ListEditors.h"

#include "mainwindow/frmMain.h"

ListEditors::ListEditors(frmMain *window) : QObject(window), m_window(window) {}
