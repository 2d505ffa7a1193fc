#include "engine/StatsRunner.h"

#include "mainwindow/frmMain.h"

StatsRunner::StatsRunner(frmMain *window) : QObject(window), m_window(window) {}
