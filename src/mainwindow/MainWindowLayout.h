#pragma once

#include <QString>

class QMainWindow;
struct MainControls;

// Builds every control and menu of the main window, each under its fixed object
// name, and keeps the ones the program works with in controls.
namespace mainwindowlayout {

// Client area of the fixed-size window, in twips.
constexpr int ClientWidth = 8820;
// Height of the area above the status bar, in twips.
constexpr int PanelsHeight = 5475;
constexpr int StatusBarHeight = 375;

// Resource paths of the two pictures and the icon.
QString emblemPicture();
QString statsPagePicture();
QString programIcon();

void build(QMainWindow *window, MainControls &controls);

} // namespace mainwindowlayout
