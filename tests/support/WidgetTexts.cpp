/*
 * Turns list and tree rows into strings in display order; with separator '|', a top-level row of
 * "A" and "1" becomes "A|1", and child rows are left out.
 */
#include "WidgetTexts.h"

#include <QListWidget>
#include <QTreeWidget>

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList rowTexts(const QTreeWidget *view, QChar separator)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(0) + separator + view->topLevelItem(i)->text(1);
    return texts;
}
