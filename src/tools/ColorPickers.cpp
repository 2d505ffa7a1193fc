#include "tools/ColorPickers.h"

#include "mainwindow/frmMain.h"

ColorPickers::ColorPickers(frmMain *window) : QObject(window), m_window(window) {}
