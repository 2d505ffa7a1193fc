/*
 * Opens and deletes the engine's log files in the program directory and keeps their menu entries
 * in step with the disk. A Log value names the log throughout: logPath turns it into a file, entry
 * into its menu action. Nothing about the files is remembered; their presence is looked up
 * whenever the View menu is about to show and again on deletion. Failures end in a box, and
 * deletion also reports through the statusText signal.
 */
#include "engine/MessageLogs.h"

#include "config/ConfigStore.h"
#include "controls/MainControls.h"
#include "platform/Platform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

// Controls and store are kept as references, so both must outlive this object. The members are set
// before the body runs, which entry() relies on in the connections below.
MessageLogs::MessageLogs(QWidget *window, const MainControls &controls, const ConfigStore &store)
    : QObject(window), m_window(window), m_controls(controls), m_store(store)
{
    connect(controls.viewMenu, &QMenu::aboutToShow, this, &MessageLogs::updateViewMenu);
    connect(entry(CustRank), &QAction::triggered, this, &MessageLogs::openCustomRankLog);
    connect(entry(Main), &QAction::triggered, this, &MessageLogs::openMainLog);
    connect(entry(LogParser), &QAction::triggered, this, &MessageLogs::openLogParserLog);
    connect(entry(TemplateParser), &QAction::triggered, this, &MessageLogs::openTemplateParserLog);
    connect(controls.deleteLogsEntry, &QAction::triggered, this, &MessageLogs::deleteLogs);
}

QString MessageLogs::fileName(Log log)
{
    // Without a default case a compiler can warn when a new Log value has no name here.
    switch (log) {
    case CustRank:
        return QStringLiteral("custrank.log.txt");
    case Main:
        return QStringLiteral("scorekeep.log.txt");
    case LogParser:
        return QStringLiteral("logparser.log.txt");
    case TemplateParser:
        return QStringLiteral("templateparser.log.txt");
    }
    return {};
}

QString MessageLogs::logPath(Log log) const { return QDir(m_store.programDirectory()).filePath(fileName(log)); }

QAction *MessageLogs::entry(Log log) const
{
    const MainControls &c = m_controls;
    switch (log) {
    case CustRank:
        return c.customRankLogEntry;
    case Main:
        return c.mainLogEntry;
    case LogParser:
        return c.logParserLogEntry;
    case TemplateParser:
        return c.templateParserLogEntry;
    }
    // Callers use the result without a null test, so a new Log value needs its case above.
    return nullptr;
}

// A submenu is greyed out through the action that stands for it in its parent menu.
QAction *MessageLogs::submenu() const { return m_controls.messageLogsMenu->menuAction(); }

void MessageLogs::updateViewMenu()
{
    // Existence is enough: an empty log file still enables its entry.
    for (Log log : {CustRank, TemplateParser, Main, LogParser})
        entry(log)->setEnabled(QFileInfo::exists(logPath(log)));
    // The log parser's log alone decides whether the submenu opens at all.
    const bool anyRun = entry(LogParser)->isEnabled();
    // With just the main log on disk, for example, its own entry is enabled but the submenu around
    // it stays greyed, and so does the delete entry.
    submenu()->setEnabled(anyRun);
    m_controls.deleteLogsEntry->setEnabled(anyRun);
}

// The entry's state dates from the last time the menu was shown, so the file may have gone since.
// The box gives the full path for opening it by hand.
void MessageLogs::openLog(Log log)
{
    const QString path = logPath(log);
    if (platform::Platform::get().openInEditor(path))
        return;
    platform::Platform::get().messageBox(
        m_window, QStringLiteral("Message Logs"),
        QStringLiteral("The message log could not be opened:\n\n%1\n\n"
                       "Set up a default program for text files, or open the log in a text editor yourself.")
            .arg(QDir::toNativeSeparators(path)),
        platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}

void MessageLogs::deleteLogs()
{
    platform::Platform &os = platform::Platform::get();
    const platform::MsgAnswer answer = os.messageBox(
        m_window, QStringLiteral("Message Logs"), QStringLiteral("Are you sure you want to remove all message logs?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::Yes);
    if (answer != platform::MsgAnswer::Yes)
        return;

    QStringList kept;
    for (Log log : {CustRank, LogParser, Main, TemplateParser}) {
        const QString path = logPath(log);
        // A log that is not there is no failure: with none on disk the status text still says they
        // were deleted.
        if (!QFileInfo::exists(path))
            continue;
        QFile file(path);
        // One failure does not stop the loop. The reason is read from the same QFile that failed,
        // while it still exists.
        if (!file.remove())
            kept << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), file.errorString());
    }
    if (kept.isEmpty()) {
        emit statusText(QStringLiteral("Message Logs Deleted."));
        return;
    }
    // Sent before the box, so the status text is already right while the box waits for its answer.
    emit statusText(QStringLiteral("Some Message Logs Were Not Deleted."));
    os.messageBox(m_window, QStringLiteral("Message Logs"),
                  QStringLiteral("These message logs could not be deleted:\n\n%1").arg(kept.join(QLatin1Char('\n'))),
                  platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}
