/*
 * Drives context menus and tooltips by sending the widget the event a mouse would cause, then
 * reading what Qt shows. A menu blocks in its own event loop, so a timer queued beforehand reads
 * its entries and ends it. Their enabled states outlast the call in a file-wide table that the
 * next call clears.
 */
#include "ContextMenus.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {
QHash<QString, bool> lastEnabled;
}

QStringList chooseInContextMenu(QWidget *target, const QPoint &pos, const QString &entry)
{
    QStringList shown;
    lastEnabled.clear();
    // Runs inside the menu's own event loop, once it shows.
    QTimer::singleShot(0, target, [&shown, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            shown << (action->isSeparator() ? QString() : action->text());
            lastEnabled.insert(action->text(), action->isEnabled());
            // A disabled entry is not chosen: the menu closes, though the entry's text is still
            // returned.
            if (!entry.isEmpty() && action->text() == entry && action->isEnabled())
                chosen = action;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    return shown;
}

// A text the last menu did not hold counts as disabled.
bool lastMenuEntryEnabled(const QString &entry) { return lastEnabled.value(entry, false); }

QString shownToolTip(QWidget *target, const QPoint &pos)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    return QToolTip::text();
}
