/*
 * Checks settings for problems and leads the user from a chosen one to its control. Both routes
 * share checkDocument: the menu command checks what a save would write now, while checkBeforeRun
 * reads the saved file and also gives a note and a verdict. Each shows its problems in a
 * CheckSettingsBox and passes the chosen one to showSetting, which asks the controlOf callback for
 * the widget.
 */
#include "engine/SettingsChecking.h"

#include "config/ConfigFile.h"
#include "config/ConfigStore.h"
#include "config/IniDocument.h"
#include "controls/MainControls.h"
#include "engine/CheckSettingsBox.h"
#include "engine/EngineProcess.h"
#include "platform/Platform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTabWidget>

#include <utility>

namespace {

// "2 warnings (bg_image, logpath1)": the keys of the first few.
QString counted(const QList<settingscheck::Problem> &problems, settingscheck::Severity severity)
{
    constexpr int Named = 3;
    QStringList keys;
    int total = 0;
    for (const settingscheck::Problem &problem : problems) {
        if (problem.severity != severity)
            continue;
        // Counting goes on past the named keys: five errors a to e give "5 errors (a, b, c, ...)".
        if (++total <= Named)
            keys << problem.key;
    }
    // An empty text tells statusNote to leave this severity out.
    if (total == 0)
        return {};
    if (total > Named)
        keys << QStringLiteral("...");
    const QString what =
        severity == settingscheck::Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
    // The texts go in through one arg call, so a percent sign in a key is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2%3 (%4)")
        .arg(total)
        .arg(what, total == 1 ? QString() : QStringLiteral("s"), keys.join(QStringLiteral(", ")));
}

QString statusNote(const QList<settingscheck::Problem> &problems)
{
    QStringList parts;
    // Errors come first whatever their place in the list, as in "Check Settings: 1 error (a), 2
    // warnings (b, c)."
    for (settingscheck::Severity severity : {settingscheck::Severity::Error, settingscheck::Severity::Warning}) {
        const QString part = counted(problems, severity);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.isEmpty() ? QString() : QStringLiteral("Check Settings: ") + parts.join(QStringLiteral(", ")) + '.';
}

} // namespace

SettingsChecking::SettingsChecking(QWidget *window, const MainControls &controls, const ConfigStore &store,
                                   std::function<QByteArray()> windowSettings,
                                   std::function<QWidget *(schema::Setting, int)> controlOf)
    : QObject(window),
      m_window(window),
      m_store(store),
      m_windowSettings(std::move(windowSettings)),
      m_controlOf(std::move(controlOf))
{
    connect(controls.fileCheckSettings, &QAction::triggered, this, &SettingsChecking::checkSettings);
}

settingscheck::EngineFolder SettingsChecking::engineFolder() const
{
    return {m_store.programDirectory(), engineprocess::enginePath(m_store.programDirectory())};
}

QList<settingscheck::Problem> SettingsChecking::checkDocument(const IniDocument &settings) const
{
    return settingscheck::check(settings, engineFolder());
}

void SettingsChecking::checkSettings()
{
    // The bytes come straight from the window, so edits not yet saved are checked too.
    const QList<settingscheck::Problem> problems = checkDocument(IniDocument::fromBytes(m_windowSettings()));
    if (problems.isEmpty()) {
        platform::Platform::get().messageBox(m_window, QStringLiteral("Check Settings"),
                                             QStringLiteral("No problems found."), platform::MsgIcon::Information,
                                             platform::MsgButtons::Ok);
        return;
    }
    CheckSettingsBox box(m_window, problems, CheckSettingsBox::Purpose::Review);
    // The box answers with an index into this same list; value() gives a default Problem for an
    // index out of range instead of failing.
    if (platform::Platform::get().execDialog(&box) == CheckSettingsBox::ShowSetting)
        showSetting(problems.value(box.chosenProblem()));
}

bool SettingsChecking::checkBeforeRun(QString *note)
{
    // The file as the engine will read it, just saved; unreadable, it reads as empty.
    const QList<settingscheck::Problem> problems = checkDocument(ConfigFile(m_store.ConfigFilePath()).load().document);
    *note = statusNote(problems);
    // Warnings alone do not hold up the run: they open no box and reach the caller through the
    // note, which is already set.
    if (!settingscheck::hasErrors(problems))
        return true;
    CheckSettingsBox box(m_window, problems, CheckSettingsBox::Purpose::BeforeRun);
    const int answer = platform::Platform::get().execDialog(&box);
    if (answer == CheckSettingsBox::ShowSetting)
        showSetting(problems.value(box.chosenProblem()));
    // Accepted alone lets the run go on despite errors. Any other answer returns false.
    return answer == QDialog::Accepted;
}

// The climb from the control through its parents brings forward the page of each tab widget on the
// way, inner ones before outer. It comes before the focus is set, so the control's page is in
// front by then.
void SettingsChecking::showSetting(const settingscheck::Problem &problem)
{
    // A problem tied to no setting, or to one without a control, leaves the window as it is.
    QWidget *control = problem.setting ? m_controlOf(*problem.setting, problem.element) : nullptr;
    if (!control)
        return;
    // A tab's page sits in the tab widget's stack of pages.
    for (QWidget *page = control; page && page->parentWidget(); page = page->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
            tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    // A negative element means no particular entry. Element 0 is the first row, and a row the list
    // does not have leaves the selection alone.
    if (auto *list = qobject_cast<QAbstractItemView *>(control); list && problem.element >= 0) {
        const QModelIndex entry = list->model()->index(problem.element, 0);
        if (entry.isValid())
            list->setCurrentIndex(entry);
    }
    // Keyboard input goes to the active window, so the focus is of use once this window is active
    // again.
    m_window->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}
