/*
 * Builds a dialog that lists the problems handed to it and reports the user's choice through its
 * result code. The row number ties its parts together: the copy of the problems, the rows of the
 * tree and the list of buttons share one index. A Show button or a double-click leads to
 * showSetting, which records the row and closes the box with ShowSetting; the button box closes it
 * with Accepted or Rejected. After ShowSetting, chosenProblem gives the row.
 */
#include "engine/CheckSettingsBox.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order is that of the header labels below; a plain enum converts to the int that the item
// calls take.
enum Column { SeverityColumn, SettingColumn, MessageColumn, ButtonColumn };

// One error and three warnings give "1 error and 3 warnings". A count of zero adds no part, so two
// warnings alone give "2 warnings" without an "and".
QString summary(const QList<settingscheck::Problem> &problems)
{
    const int errors = settingscheck::count(problems, settingscheck::Severity::Error);
    const int warnings = settingscheck::count(problems, settingscheck::Severity::Warning);
    const auto counted = [](int n, const char *one, const char *many) {
        return n == 1 ? QString::fromLatin1(one) : QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(many));
    };
    QStringList parts;
    if (errors > 0)
        parts << counted(errors, "1 error", "errors");
    if (warnings > 0)
        parts << counted(warnings, "1 warning", "warnings");
    return parts.join(QStringLiteral(" and "));
}

} // namespace

CheckSettingsBox::CheckSettingsBox(QWidget *parent, const QList<settingscheck::Problem> &problems, Purpose purpose)
    : QDialog(parent), m_problems(problems)
{
    setObjectName(QStringLiteral("checkSettingsBox"));
    setWindowTitle(QStringLiteral("Check Settings"));
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(this);
    intro->setObjectName(QStringLiteral("checkSummary"));
    intro->setWordWrap(true);
    intro->setText(purpose == Purpose::BeforeRun
                       ? QStringLiteral("The settings have %1. Errors can stop the engine or leave its pages "
                                        "incomplete. Run the engine anyway?")
                             .arg(summary(problems))
                       : QStringLiteral("The settings have %1.").arg(summary(problems)));
    layout->addWidget(intro);

    m_problemList = new QTreeWidget(this);
    m_problemList->setObjectName(QStringLiteral("problemList"));
    m_problemList->setAccessibleName(QStringLiteral("Problems"));
    m_problemList->setRootIsDecorated(false);
    m_problemList->setWordWrap(true);
    m_problemList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_problemList->setHeaderLabels(
        {QStringLiteral("Severity"), QStringLiteral("Setting"), QStringLiteral("Problem"), QString()});
    intro->setBuddy(m_problemList);
    for (int row = 0; row < problems.size(); ++row) {
        const settingscheck::Problem &problem = problems[row];
        auto *item = new QTreeWidgetItem(m_problemList);
        item->setText(SeverityColumn, problem.severity == settingscheck::Severity::Error ? QStringLiteral("Error")
                                                                                         : QStringLiteral("Warning"));
        item->setText(SettingColumn, settingscheck::settingName(problem));
        item->setText(MessageColumn, problem.message);
        item->setToolTip(MessageColumn, problem.message);
        // Stays null for a problem without a setting and is still added to m_showButtons, so that
        // the list keeps one entry per row.
        QPushButton *button = nullptr;
        if (problem.setting) {
            button = new QPushButton(QStringLiteral("Show"), m_problemList);
            // An auto-default button that has the focus would take the Enter key from Close or
            // Cancel.
            button->setAutoDefault(false);
            // The message too: one setting may have two problems.
            button->setAccessibleName(
                QStringLiteral("Show %1: %2").arg(settingscheck::settingName(problem), problem.message));
            // The row is captured by value and stays right because this class neither sorts nor
            // removes rows afterwards.
            connect(button, &QPushButton::clicked, this, [this, row] { showSetting(row); });
            m_problemList->setItemWidget(item, ButtonColumn, button);
        }
        m_showButtons << button;
    }
    QHeaderView *header = m_problemList->header();
    // Otherwise the last column, the one with the buttons, would also take spare width meant for
    // the messages.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(SeverityColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SettingColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(MessageColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ButtonColumn, QHeaderView::ResizeToContents);
    if (!problems.isEmpty())
        m_problemList->setCurrentItem(m_problemList->topLevelItem(0));
    // Rows without a button can be double-clicked too; showSetting turns them away.
    connect(m_problemList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { showSetting(m_problemList->indexOfTopLevelItem(item)); });
    layout->addWidget(m_problemList);

    auto *buttons = new QDialogButtonBox(this);
    if (purpose == Purpose::BeforeRun) {
        m_runAnyway = buttons->addButton(QStringLiteral("&Run Anyway"), QDialogButtonBox::AcceptRole);
        m_runAnyway->setObjectName(QStringLiteral("runAnywayButton"));
        m_runAnyway->setAutoDefault(false);
        m_close = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    } else {
        m_close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    }
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setDefault(true);
    // Only Run Anyway has the accept role, so the buttons of a review cannot end it as Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    resize(720, 320);
    m_problemList->setFocus(Qt::OtherFocusReason);
}

// Does nothing for a row outside the list, such as the -1 for an item not found at top level, or
// for a problem without a setting.
void CheckSettingsBox::showSetting(int row)
{
    if (row < 0 || row >= m_problems.size() || !m_problems[row].setting)
        return;
    // Set before done(), which ends the dialog, so that chosenProblem() is right for whoever
    // handles that end.
    m_chosen = row;
    done(ShowSetting);
}
