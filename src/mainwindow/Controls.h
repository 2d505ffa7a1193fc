#pragma once

#include <QString>

// An element of a control array, cmdNameColor(3), is named "cmdNameColor_3".
namespace controls {

inline QString arrayName(const QString &base, int index)
{
    return base + QLatin1Char('_') + QString::number(index);
}

} // namespace controls
