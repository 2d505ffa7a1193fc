#pragma once

#include <QChar>
#include <QStringList>

class QListWidget;
class QTreeWidget;

// Every entry's text, top first.
QStringList listTexts(const QListWidget *list);

// Every top-level row as its first and second column joined by `separator`, top first.
QStringList rowTexts(const QTreeWidget *view, QChar separator);
