/*
 * Ties the colour buttons to one shared colour dialog and the two preview buttons to a sample
 * window. The buttons themselves hold the colours: a pick reads the clicked button and writes back
 * to it, and the preview reads them afresh each time it opens. The handlers reach the buttons
 * through m_controls long after the constructor has returned, so the controls must still exist
 * whenever a click arrives.
 */
#include "tools/ColorPickers.h"

#include "controls/ColorButton.h"
#include "controls/MainControls.h"
#include "platform/Platform.h"
#include "tools/frmColorPreview.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

ColorPickers::ColorPickers(QWidget *window, const MainControls &controls)
    : QObject(window), m_window(window), m_controls(controls)
{
    const MainControls &c = controls;
    // Serves the handlers without an argument; the numbered buttons below need a lambda to carry
    // their index.
    const auto connectButton = [this](QPushButton *button, void (ColorPickers::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    connectButton(c.textColorButton, &ColorPickers::pickTextColor);
    connectButton(c.linkColorButton, &ColorPickers::pickLinkColor);
    connectButton(c.visitedLinkColorButton, &ColorPickers::pickVisitedLinkColor);
    connectButton(c.activeLinkColorButton, &ColorPickers::pickActiveLinkColor);
    connectButton(c.backgroundColorButton, &ColorPickers::pickBackgroundColor);
    connectButton(c.colorPreviewButton, &ColorPickers::previewColors);
    connectButton(c.killTablePreviewButton, &ColorPickers::previewKillTable);
    // i is captured by value, so each button keeps its own number after the loop has ended.
    for (int i = 0; i <= 9; ++i)
        connect(c.nameColorButtons[i], &QPushButton::clicked, this, [this, i] { pickNameColor(i); });
    for (int i = 0; i <= 2; ++i)
        connect(c.columnColorButtons[i], &QPushButton::clicked, this, [this, i] { pickColumnColor(i); });
}

void ColorPickers::PickColor(ColorButton *button)
{
    // The dialog still holds the colour of its last use, perhaps from another button; without this
    // it would open on that one.
    m_colorDialog.setColor(button->colorNumber());
    // On cancel the button keeps its colour, although the shared dialog has already taken it over
    // as its current one.
    if (m_colorDialog.show(m_window))
        button->setColorNumber(m_colorDialog.color());
}

void ColorPickers::pickTextColor() { PickColor(m_controls.textColorButton); }
void ColorPickers::pickLinkColor() { PickColor(m_controls.linkColorButton); }
void ColorPickers::pickVisitedLinkColor() { PickColor(m_controls.visitedLinkColorButton); }
void ColorPickers::pickActiveLinkColor() { PickColor(m_controls.activeLinkColorButton); }
void ColorPickers::pickBackgroundColor() { PickColor(m_controls.backgroundColorButton); }
void ColorPickers::pickNameColor(int index) { PickColor(m_controls.nameColorButtons.at(index)); }
void ColorPickers::pickColumnColor(int index) { PickColor(m_controls.columnColorButtons.at(index)); }

// Both preview buttons open the same window.
void ColorPickers::previewColors() { showPreview(); }
void ColorPickers::previewKillTable() { showPreview(); }

void ColorPickers::showPreview()
{
    const MainControls &c = m_controls;
    // A fresh window for every showing; closing it unloads it.
    auto preview = std::make_unique<frmColorPreview>(m_window);
    preview->setWindowTitle(QStringLiteral("Kill Tables"));
    QWidget *backgroundPanel = preview->backgroundPanel();
    QWidget *textLabel = preview->textLabel();
    frmColorPreview::setBackColor(backgroundPanel, c.backgroundColorButton->colorNumber());
    frmColorPreview::setForeColor(textLabel, c.textColorButton->colorNumber());
    frmColorPreview::setForeColor(preview->linkLabel(), c.linkColorButton->colorNumber());
    frmColorPreview::setForeColor(preview->activeLinkLabel(), c.activeLinkColorButton->colorNumber());
    frmColorPreview::setForeColor(preview->visitedLinkLabel(), c.visitedLinkColorButton->colorNumber());
    for (int i = 0; i < 3; ++i)
        frmColorPreview::setBackColor(preview->columnLabel(i), c.columnColorButtons[i]->colorNumber());
    QWidget *header = preview->tableHeaderLabel();
    // The header copies its colours from the sample widgets, not from the buttons, so this has to
    // come after the panel and the text label have been coloured.
    frmColorPreview::setBackColor(header, frmColorPreview::backColor(backgroundPanel));
    frmColorPreview::setForeColor(header, frmColorPreview::foreColor(textLabel));

    // The preview is destroyed when this function returns, so the call must last as long as the
    // window is shown.
    platform::Platform::get().execDialog(preview.get());
}
