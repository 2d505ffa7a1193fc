/*
 * Opens the colour picker on the remembered colour and remembers a confirmed one, converting
 * between colour numbers and QColor.
 */
#include "tools/ColorDialogControl.h"

#include "controls/ColorButton.h"
#include "platform/Platform.h"

bool ColorDialogControl::show(QWidget *parent)
{
    const std::optional<QColor> chosen = platform::Platform::get().pickColor(parent, ColorButton::toQColor(m_color));
    if (!chosen || !chosen->isValid())
        return false;
    setColor(ColorButton::fromQColor(*chosen));
    return true;
}
