#include "tools/ColorPickers.h"

#include "mainwindow/ColorButton.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "tools/frmColorPreview.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

ColorPickers::ColorPickers(frmMain *window) : QObject(window), m_window(window)
{
    auto connectButton = [this](const QString &name, void (ColorPickers::*handler)()) {
        connect(m_window->ctl<QPushButton>(name), &QPushButton::clicked, this, handler);
    };
    connectButton(QStringLiteral("cmdTextColor"), &ColorPickers::cmdTextColor_Click);
    connectButton(QStringLiteral("cmdLinkColor"), &ColorPickers::cmdLinkColor_Click);
    connectButton(QStringLiteral("cmdVLinkColor"), &ColorPickers::cmdVLinkColor_Click);
    connectButton(QStringLiteral("cmdALinkColor"), &ColorPickers::cmdALinkColor_Click);
    connectButton(QStringLiteral("cmdBGColor"), &ColorPickers::cmdBGColor_Click);
    connectButton(QStringLiteral("cmdColorPreview"), &ColorPickers::cmdColorPreview_Click);
    connectButton(QStringLiteral("cmdKillPreview"), &ColorPickers::cmdKillPreview_Click);
    for (int i = 0; i <= 9; ++i) {
        connect(m_window->ctl<ColorButton>(QStringLiteral("cmdNameColor"), i), &QPushButton::clicked,
                this, [this, i] { cmdNameColor_Click(i); });
    }
    for (int i = 0; i <= 2; ++i) {
        connect(m_window->ctl<ColorButton>(QStringLiteral("cmdColumnColor"), i),
                &QPushButton::clicked, this, [this, i] { cmdColumnColor_Click(i); });
    }
}

void ColorPickers::PickColor(ColorButton *button)
{
    m_colorDialog.setColor(button->colorNumber());
    if (m_colorDialog.show(m_window))
        button->setColorNumber(m_colorDialog.color());
}

void ColorPickers::cmdTextColor_Click() { PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdTextColor"))); }
void ColorPickers::cmdLinkColor_Click() { PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdLinkColor"))); }
void ColorPickers::cmdVLinkColor_Click() { PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdVLinkColor"))); }
void ColorPickers::cmdALinkColor_Click() { PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdALinkColor"))); }
void ColorPickers::cmdBGColor_Click() { PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdBGColor"))); }

void ColorPickers::cmdNameColor_Click(int index)
{
    PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdNameColor"), index));
}

void ColorPickers::cmdColumnColor_Click(int index)
{
    PickColor(m_window->ctl<ColorButton>(QStringLiteral("cmdColumnColor"), index));
}

void ColorPickers::cmdColorPreview_Click() { showPreview(); }
void ColorPickers::cmdKillPreview_Click() { showPreview(); }

void ColorPickers::showPreview()
{
    auto colorOf = [this](const QString &name) { return m_window->ctl<ColorButton>(name)->colorNumber(); };
    auto find = [](const QWidget *preview, const char *name) {
        return controls::find<QWidget>(preview, QString::fromLatin1(name));
    };

    // A fresh window for every showing; closing it unloads it.
    auto preview = std::make_unique<frmColorPreview>(m_window);
    preview->setWindowTitle(QStringLiteral("Kill Tables"));
    QWidget *picBack = find(preview.get(), "picBack");
    QWidget *lblText = find(preview.get(), "lblText");
    frmColorPreview::setBackColor(picBack, colorOf(QStringLiteral("cmdBGColor")));
    frmColorPreview::setForeColor(lblText, colorOf(QStringLiteral("cmdTextColor")));
    frmColorPreview::setForeColor(find(preview.get(), "lblLink"), colorOf(QStringLiteral("cmdLinkColor")));
    frmColorPreview::setForeColor(find(preview.get(), "lblALink"), colorOf(QStringLiteral("cmdALinkColor")));
    frmColorPreview::setForeColor(find(preview.get(), "lblVLink"), colorOf(QStringLiteral("cmdVLinkColor")));
    const char *columns[] = {"lblcolumn1", "lblcolumn2", "lblcolumn3"};
    for (int i = 0; i < 3; ++i) {
        frmColorPreview::setBackColor(find(preview.get(), columns[i]),
                                      m_window->ctl<ColorButton>(QStringLiteral("cmdColumnColor"), i)->colorNumber());
    }
    QWidget *header = find(preview.get(), "lblTableHeader");
    frmColorPreview::setBackColor(header, frmColorPreview::backColor(picBack));
    frmColorPreview::setForeColor(header, frmColorPreview::foreColor(lblText));

    platform::Platform::get().execDialog(preview.get());
}
