#pragma once

#include "tools/ColorDialogControl.h"

#include <QObject>

class ColorButton;
class QWidget;
struct MainControls;

// The colour buttons and the colour preview.
class ColorPickers : public QObject {
    Q_OBJECT
public:
    // The dialog and the preview open over window.
    ColorPickers(QWidget *window, const MainControls &controls);

    // The colour dialog shared by every colour button and the highlight levels.
    ColorDialogControl &CColorDialog() { return m_colorDialog; }

    void PickColor(ColorButton *button);

    void pickTextColor();
    void pickLinkColor();
    void pickVisitedLinkColor();
    void pickActiveLinkColor();
    void pickBackgroundColor();
    void pickNameColor(int index);
    void pickColumnColor(int index);

    void previewColors();
    void previewKillTable();

private:
    void showPreview();

    QWidget *m_window;
    const MainControls &m_controls;
    ColorDialogControl m_colorDialog;
};
