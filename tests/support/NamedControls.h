#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// A control below root by its object name; nameColorButtons(3)
// is named "cmdNameColor_3". Aborts the test program when there is none of that
// kind, since every caller names a control of a fixed layout.
template <class T, class Root> T *named(const Root &root, const QString &name)
{
    const QObject *object = &*root;
    T *control = object->template findChild<T *>(name);
    if (!control)
        qFatal("control %s not found", qPrintable(name));
    return control;
}

template <class T, class Root> T *named(const Root &root, const QString &base, int index)
{
    return named<T>(root, base + QLatin1Char('_') + QString::number(index));
}
