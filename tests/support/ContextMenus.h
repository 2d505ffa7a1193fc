#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// Opens target's context menu as a right click at pos would (for a list, target
// is its viewport) and chooses the entry whose text is entry, as the keyboard
// would; with an empty entry, or none of that text, closes the menu instead.
// Returns the texts of the menu's entries, separators as empty texts.
QStringList chooseInContextMenu(QWidget *target, const QPoint &pos, const QString &entry);
// Whether the entry of that text was enabled in the menu the last call opened.
bool lastMenuEntryEnabled(const QString &entry);

// The tooltip a pause of the mouse at pos shows.
QString shownToolTip(QWidget *target, const QPoint &pos);
