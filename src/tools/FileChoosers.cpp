#include "tools/FileChoosers.h"

#include "mainwindow/frmMain.h"

FileChoosers::FileChoosers(frmMain *window) : QObject(window), m_window(window) {}
