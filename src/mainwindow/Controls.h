#pragma once

#include <QObject>
#include <QString>

// Controls are found by their object names, which are the names the window's
// design gives them. An element of a control array, cmdNameColor(3), is named
// "cmdNameColor_3".
namespace controls {

inline QString arrayName(const QString &base, int index)
{
    return base + QLatin1Char('_') + QString::number(index);
}

// The control of that name below root; aborts when it is missing, since every
// caller names a control of the fixed layout.
template <class T> T *find(const QObject *root, const QString &name)
{
    T *control = root->findChild<T *>(name);
    if (!control)
        qFatal("control %s not found", qPrintable(name));
    return control;
}

} // namespace controls
