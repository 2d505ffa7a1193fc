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
    const auto connectButton = [this](QPushButton *button, void (ColorPickers::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    connectButton(c.cmdTextColor, &ColorPickers::cmdTextColor_Click);
    connectButton(c.cmdLinkColor, &ColorPickers::cmdLinkColor_Click);
    connectButton(c.cmdVLinkColor, &ColorPickers::cmdVLinkColor_Click);
    connectButton(c.cmdALinkColor, &ColorPickers::cmdALinkColor_Click);
    connectButton(c.cmdBGColor, &ColorPickers::cmdBGColor_Click);
    connectButton(c.cmdColorPreview, &ColorPickers::cmdColorPreview_Click);
    connectButton(c.cmdKillPreview, &ColorPickers::cmdKillPreview_Click);
    for (int i = 0; i <= 9; ++i)
        connect(c.cmdNameColor[i], &QPushButton::clicked, this, [this, i] { cmdNameColor_Click(i); });
    for (int i = 0; i <= 2; ++i)
        connect(c.cmdColumnColor[i], &QPushButton::clicked, this, [this, i] { cmdColumnColor_Click(i); });
}

void ColorPickers::PickColor(ColorButton *button)
{
    m_colorDialog.setColor(button->colorNumber());
    if (m_colorDialog.show(m_window))
        button->setColorNumber(m_colorDialog.color());
}

void ColorPickers::cmdTextColor_Click() { PickColor(m_controls.cmdTextColor); }
void ColorPickers::cmdLinkColor_Click() { PickColor(m_controls.cmdLinkColor); }
void ColorPickers::cmdVLinkColor_Click() { PickColor(m_controls.cmdVLinkColor); }
void ColorPickers::cmdALinkColor_Click() { PickColor(m_controls.cmdALinkColor); }
void ColorPickers::cmdBGColor_Click() { PickColor(m_controls.cmdBGColor); }
void ColorPickers::cmdNameColor_Click(int index) { PickColor(m_controls.cmdNameColor.at(index)); }
void ColorPickers::cmdColumnColor_Click(int index) { PickColor(m_controls.cmdColumnColor.at(index)); }

void ColorPickers::cmdColorPreview_Click() { showPreview(); }
void ColorPickers::cmdKillPreview_Click() { showPreview(); }

void ColorPickers::showPreview()
{
    const MainControls &c = m_controls;
    // A fresh window for every showing; closing it unloads it.
    auto preview = std::make_unique<frmColorPreview>(m_window);
    preview->setWindowTitle(QStringLiteral("Kill Tables"));
    QWidget *picBack = preview->picBack();
    QWidget *lblText = preview->lblText();
    frmColorPreview::setBackColor(picBack, c.cmdBGColor->colorNumber());
    frmColorPreview::setForeColor(lblText, c.cmdTextColor->colorNumber());
    frmColorPreview::setForeColor(preview->lblLink(), c.cmdLinkColor->colorNumber());
    frmColorPreview::setForeColor(preview->lblALink(), c.cmdALinkColor->colorNumber());
    frmColorPreview::setForeColor(preview->lblVLink(), c.cmdVLinkColor->colorNumber());
    for (int i = 0; i < 3; ++i)
        frmColorPreview::setBackColor(preview->lblcolumn(i), c.cmdColumnColor[i]->colorNumber());
    QWidget *header = preview->lblTableHeader();
    frmColorPreview::setBackColor(header, frmColorPreview::backColor(picBack));
    frmColorPreview::setForeColor(header, frmColorPreview::foreColor(lblText));

    platform::Platform::get().execDialog(preview.get());
}
