/*
 * Finds the typed text among the settings' controls and walks through the hits. search() rebuilds
 * the match list from the codecs and the user variables, sorts it into reading order, outlines the
 * matched controls and lets showCounts() write the totals beside the box and on the tabs. step()
 * moves the current index and goTo() focuses the control behind it. clearMarks() has to run before
 * matches are rebuilt or the bar closes, since it removes the outlines and puts back the tab
 * captions that showCounts() saved. Matches hold plain control pointers, so a control must outlive
 * the matches naming it.
 */
#include "mainwindow/FindBar.h"

#include "controls/MainControls.h"
#include "mainwindow/SettingCodecs.h"
#include "mainwindow/SettingDefaults.h"
#include "mainwindow/TabControl.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

using schema::Form;

namespace {

// A frame around a matched control that lies over it without taking its clicks.
class MatchOutline : public QWidget {
public:
    // Being a child of the control, the outline is deleted with it, which is why FindBar tracks
    // outlines through QPointer. The size is taken from the control once, here.
    explicit MatchOutline(QWidget *control) : QWidget(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        raise();
        // A child added to a parent that is already visible stays hidden until it is shown.
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(255, 170, 0), 2));
        // The inset keeps the two-pixel pen inside the widget: at a width of 100 the right-hand
        // line is centred on 99 and covers 98 to 100.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

// The name a screen reader would announce, used as the control's caption in the search; empty when
// the control has no accessibility interface.
QString spokenName(QWidget *control)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

FindBar::FindBar(QMainWindow *window, const MainControls &controls,
                 const std::vector<std::unique_ptr<SettingCodec>> &settings)
    : QToolBar(window), m_controls(controls), m_settings(settings), m_tabs(controls.tabControl)
{
    setObjectName(QStringLiteral("FindBar"));
    setWindowTitle(tr("Find"));
    setMovable(false);
    setFloatable(false);
    // Keeps the bar out of the main window's toolbar context menu, which would show or hide it
    // without going through openFindBar() and closeBar().
    toggleViewAction()->setVisible(false);

    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(tr("Find:"), row);
    m_text = new QLineEdit(row);
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_text->setClearButtonEnabled(true);
    m_text->setPlaceholderText(tr("caption, key or value"));
    label->setBuddy(m_text);
    m_previous = new QPushButton(tr("Previous"), row);
    m_previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    m_previous->setToolTip(tr("Previous match (Shift+F3)"));
    m_next = new QPushButton(tr("Next"), row);
    m_next->setObjectName(QStringLiteral("cmdFindNext"));
    m_next->setToolTip(tr("Next match (Return, F3)"));
    m_result = new QLabel(row);
    m_result->setObjectName(QStringLiteral("lblFindResult"));
    m_close = new QPushButton(tr("Close"), row);
    m_close->setObjectName(QStringLiteral("cmdFindClose"));
    m_close->setToolTip(tr("Close the find bar (Escape)"));
    for (QPushButton *button : {m_previous, m_next, m_close}) {
        // Return belongs to the text box, where it means the next match. With tab focus only,
        // clicking a button leaves the focus where it was.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
    }
    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_result, 1);
    layout->addWidget(m_close);
    addWidget(row);
    window->addToolBar(Qt::TopToolBarArea, this);
    hide();

    connect(controls.mnuEditFind, &QAction::triggered, this, &FindBar::openFindBar);
    connect(m_text, &QLineEdit::textChanged, this, &FindBar::search);
    connect(m_text, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(m_previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(m_close, &QPushButton::clicked, this, &FindBar::closeBar);
    m_text->installEventFilter(this);

    // The shortcuts belong to the window, so they also work while the bar is hidden: F3 then opens
    // it, Shift+F3 does nothing.
    auto *next = new QShortcut(QKeySequence(Qt::Key_F3), window);
    connect(next, &QShortcut::activated, this, [this] { isVisible() ? findNext() : openFindBar(); });
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window);
    connect(previous, &QShortcut::activated, this, [this] {
        if (isVisible())
            findPrevious();
    });

    // Edits while the bar is open change what matches.
    for (const std::unique_ptr<SettingCodec> &setting : settings)
        setting->watch(this, [this] {
            if (!isVisible() || m_searchQueued)
                return;
            // Changes made before the event loop runs again share one search: the first queues it,
            // the rest see the flag and return.
            m_searchQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_searchQueued = false;
                // The bar may have been closed between queueing and this call; searching then
                // would leave marks on a window without the bar.
                if (isVisible())
                    search();
            });
        });
}

FindBar::~FindBar() = default;

void FindBar::openFindBar()
{
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    // Needed even when the text is unchanged: edits are ignored while the bar is hidden, and
    // closeBar() emptied the matches.
    search();
}

void FindBar::closeBar()
{
    clearMarks();
    m_matches.clear();
    m_current = -1;
    hide();
    // Null when no match was gone to yet or its control has been deleted.
    if (m_landed)
        m_landed->setFocus(Qt::OtherFocusReason);
}

int FindBar::tabOf(const QWidget *control) const
{
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        if (m_tabs->widget(tab)->isAncestorOf(control))
            return tab;
    // For a control outside the tabs: its matches sort before those of the first tab, and goTo()
    // leaves the current tab alone.
    return -1;
}

// Adds at most one match for the control itself and one for each row holding the text. A hit in
// the value wins over one in a name, because its position lets goTo() select the found part: "min"
// in "10 min" gives start 3, while a hit in the caption alone gives -1. The text must not be
// empty, as an empty one is contained in everything.
void FindBar::addMatches(QWidget *control, const QStringList &names, const QString &value,
                         const QList<QStringList> &rows)
{
    const QString text = m_text->text();
    const int tab = tabOf(control);
    const int at = value.indexOf(text, 0, Qt::CaseInsensitive);
    const bool named = std::any_of(names.begin(), names.end(),
                                   [&](const QString &n) { return n.contains(text, Qt::CaseInsensitive); });
    if (at >= 0 || named)
        m_matches << Match{control, tab, -1, at};
    for (int i = 0; i < rows.size(); ++i)
        for (const QString &cell : rows[i])
            if (cell.contains(text, Qt::CaseInsensitive)) {
                m_matches << Match{control, tab, i, -1};
                // One match per row, even when several of its cells hold the text.
                break;
            }
}

void FindBar::search()
{
    clearMarks();
    m_matches.clear();
    // No match is current after a search, so the next step starts from an end of the list.
    m_current = -1;
    const QString text = m_text->text();
    if (!text.isEmpty()) {
        for (const std::unique_ptr<SettingCodec> &setting : m_settings) {
            const schema::Key &key = setting->key();
            QStringList keys{key.key};
            if (!key.entryStem.isEmpty())
                keys << key.entryStem;
            if (!key.pairedStem.isEmpty() && !key.pairedConstant)
                keys << key.pairedStem;
            // Stays empty for the forms excluded below, whose controls are then found by caption,
            // key or row only.
            QString value;
            if (key.form != Form::Switch && key.form != Form::SwitchInverse && key.form != Form::LogMask
                && key.form != Form::List)
                value = SettingDefaults::writtenValue(*setting);
            // The controls of a setting share its keys and value, so a key hit on a setting with
            // three controls gives three matches.
            for (QWidget *control : setting->controls()) {
                QList<QStringList> rows;
                if (auto *list = qobject_cast<QListWidget *>(control))
                    for (int i = 0; i < list->count(); ++i)
                        rows << QStringList{list->item(i)->text()};
                else if (auto *view = qobject_cast<QTreeWidget *>(control))
                    for (int i = 0; i < view->topLevelItemCount(); ++i)
                        rows << QStringList{view->topLevelItem(i)->text(0), view->topLevelItem(i)->text(1)};
                QStringList names = keys;
                names << spokenName(control);
                if (auto *box = qobject_cast<QCheckBox *>(control))
                    names << box->text();
                addMatches(control, names, value, rows);
            }
        }
        // The user variables' names are the keys of their section.
        QTreeWidget *vars = m_controls.userVarsView;
        QList<QStringList> rows;
        for (int i = 0; i < vars->topLevelItemCount(); ++i)
            rows << QStringList{vars->topLevelItem(i)->text(0), vars->topLevelItem(i)->text(1)};
        // With no value passed, the tree itself matches by its caption or section name, and the
        // variables match as rows.
        addMatches(vars, {spokenName(vars), schema::UserVarsSection}, {}, rows);

        // In reading order: tab by tab, then top to bottom and left to right.
        std::stable_sort(m_matches.begin(), m_matches.end(), [](const Match &a, const Match &b) {
            if (a.tab != b.tab)
                return a.tab < b.tab;
            // The control's own match has row -1 and so comes before its rows.
            if (a.control == b.control)
                return a.row < b.row;
            // Mapped to the window, because positions inside different parents cannot be compared.
            const QPoint pa = a.control->mapTo(a.control->window(), QPoint());
            const QPoint pb = b.control->mapTo(b.control->window(), QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        // The sort keeps a control's matches together, so comparing with the last outlined control
        // is enough to give it one frame.
        QWidget *outlined = nullptr;
        for (const Match &m : m_matches)
            if (m.control != outlined) {
                outlined = m.control;
                m_outlines << new MatchOutline(m.control);
            }
    }
    showCounts();
}

void FindBar::clearMarks()
{
    // An outline that went with its control is null here, and deleting null does nothing.
    for (const QPointer<QWidget> &outline : m_outlines)
        delete outline.data();
    m_outlines.clear();
    // The list is empty unless counts were written, so captions that were not changed are not
    // touched.
    for (int tab = 0; tab < m_tabCaptions.size(); ++tab)
        m_tabs->setTabText(tab, m_tabCaptions[tab]);
    m_tabCaptions.clear();
}

void FindBar::showCounts()
{
    if (m_text->text().isEmpty()) {
        m_result->clear();
        return;
    }
    if (m_matches.isEmpty()) {
        m_result->setText(tr("No match"));
        return;
    }
    const int count = int(m_matches.size());
    if (m_current >= 0)
        m_result->setText(tr("%1 of %2").arg(m_current + 1).arg(count));
    else
        m_result->setText(count == 1 ? tr("1 match") : tr("%1 matches").arg(count));
    // After a step only the label changes. Saving the captions again would take "General (2)" for
    // the tab's own caption, and the next count would make it "General (2) (2)".
    if (!m_tabCaptions.isEmpty())
        return;
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        m_tabCaptions << m_tabs->tabText(tab);
    // Matches outside the tabs are part of the total in the label but appear on no tab.
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        const auto count =
            std::count_if(m_matches.begin(), m_matches.end(), [tab](const Match &m) { return m.tab == tab; });
        if (count > 0)
            m_tabs->setTabText(tab, QStringLiteral("%1 (%2)").arg(m_tabCaptions[tab]).arg(count));
    }
}

void FindBar::step(int direction)
{
    // Tries a fresh search before giving up, since the list is also empty after closeBar().
    if (m_matches.isEmpty())
        search();
    if (m_matches.isEmpty())
        return;
    // With 3 matches, forward from 2 gives (2 + 1 + 3) % 3 = 0 and backward from 0 gives (0 - 1 +
    // 3) % 3 = 2; adding count keeps the dividend from going negative. With no current match,
    // forward starts at 0 and backward at 2.
    const int count = int(m_matches.size());
    // Wraps at either end.
    m_current = m_current < 0 ? (direction > 0 ? 0 : count - 1) : (m_current + direction + count) % count;
    goTo(m_matches[m_current]);
    showCounts();
}

void FindBar::goTo(const Match &match)
{
    // The page has to be in front before the focus is set, as a control on a hidden page cannot
    // take it at once.
    if (match.tab >= 0)
        m_tabs->setCurrentIndex(match.tab);
    QWidget *control = match.control;
    control->setFocus(Qt::OtherFocusReason);
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        if (match.start >= 0)
            box->setSelection(match.start, int(m_text->text().size()));
        else
            box->selectAll();
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        // Row -1 stands for the list as a whole, and its current row is then left as it is.
        if (match.row >= 0) {
            list->setCurrentRow(match.row, QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(match.row));
        }
    } else if (auto *view = qobject_cast<QTreeWidget *>(control)) {
        if (match.row >= 0) {
            QTreeWidgetItem *row = view->topLevelItem(match.row);
            view->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view->scrollToItem(row);
        }
    }
    // The event filter lets Escape close the bar from the matched control. It sits on one such
    // control at a time, so the previous one is released first.
    if (m_landed != control) {
        if (m_landed)
            m_landed->removeEventFilter(this);
        m_landed = control;
        control->installEventFilter(this);
    }
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // The filter stays on the landed control after the bar closes; the visibility test lets Escape
    // reach that control as usual then.
    if (event->type() == QEvent::KeyPress && isVisible() && (watched == m_text || watched == m_landed.data())) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            closeBar();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
