/*
 * Holds each setting control against the factory value in its schema row, marks the ones that
 * differ, tells the default in tooltips and accessible descriptions, and puts it back for one
 * control or a whole tab. The constructor makes one record per control and a dirty flag under the
 * same index, so the records must keep their order and number afterwards. A change reported by a
 * codec sets that flag and queues one refresh from the event loop, which compares again and
 * updates the corner and the description. Resets only change controls; the marks then follow
 * through the same reports. Tooltips and resizes arrive through the event filter, menus through
 * the context menu signals.
 */
#include "mainwindow/SettingDefaults.h"

#include "config/IniDocument.h"
#include "mainwindow/SettingCodecs.h"
#include "mainwindow/TabControl.h"
#include "platform/Platform.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

using schema::Form;

namespace {

// A corner of the control in the highlight colour while its value is not the
// default; it lies over the control without taking its clicks or its room.
class ChangedCorner : public QWidget {
public:
    explicit ChangedCorner(QWidget *control) : QWidget(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // Hidden explicitly, so that showing the control later does not show the corner with it;
        // only refreshMarks decides that.
        follow();
        hide();
    }
    void follow()
    {
        // The geometry counts from the control's own top left, so its rect covers it whole.
        // Raising keeps the corner above the control's other children, such as the viewport of a
        // list.
        setGeometry(parentWidget()->rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A third of the shorter side in whole pixels, but at least 6: a control of 120 by 24
        // gives 8, one of 15 by 15 gives 5 and so 6.
        const qreal side = qMax(6, qMin(width(), height()) / 3);
        const QPointF corner[3] = {{0, 0}, {side, 0}, {0, side}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawPolygon(corner, 3);
    }
};

QString shownValue(const QString &value) { return value.isEmpty() ? SettingDefaults::tr("empty") : value; }

// A tooltip does not wrap plain text, and a path has no blanks to wrap at: a
// long value is broken into lines of this many characters.
constexpr qsizetype TipLineLength = 80;
// A box may hold up to LongValueBox::Limit characters; a tooltip of that size
// would cover the screen and take long to lay out, so it shows this much of
// the value and an ellipsis.
constexpr qsizetype TipValueLength = 800;

// Whether the box shows the whole of its text, measured as the box lays it out.
bool fitsInBox(const QLineEdit *box)
{
    // The style works out the text's room from the frame width, so a box without a frame has to
    // pass 0 or the room would come out too small.
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = box->rect();
    frame.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
    const QRect contents =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box).marginsRemoved(box->textMargins());
    constexpr int BoxMargin = 2; // the toolkit's space on each side of the text
    // With contents 100 pixels wide, a text of 96 still fits and one of 97 does not.
    return box->fontMetrics().horizontalAdvance(box->text()) <= contents.width() - 2 * BoxMargin;
}

// Never splits a character that takes two code units.
qsizetype cutAt(const QString &text, qsizetype at)
{
    // A cut at 80 moves to 79 when unit 79 is the first half of a pair, so both halves go to the
    // next piece. A cut at the end of the text has nothing to split and stays.
    return at < text.size() && at > 0 && text.at(at - 1).isHighSurrogate() ? at - 1 : at;
}

QString valueInLines(const QString &value)
{
    // A value of 170 characters gives lines of 80, 80 and 10; one of 1000 gives ten lines of 80
    // and the ellipsis, one of exactly 800 the ten lines alone.
    const qsizetype end = cutAt(value, qMin(value.size(), TipValueLength));
    QStringList lines;
    for (qsizetype from = 0; from < end;) {
        const qsizetype to = cutAt(value, qMin(end, from + TipLineLength));
        lines << value.mid(from, to - from);
        from = to;
    }
    QString shown = lines.join(QLatin1Char('\n'));
    if (end < value.size())
        shown += QChar(0x2026);
    return shown;
}

} // namespace

// One widget with the setting it belongs to. The four boxes of a log mask have a record each and
// share one codec, told apart by their bit.
struct SettingDefaults::Control {
    QWidget *widget;
    // Borrowed from the list given to the constructor, which has to outlive this object.
    const SettingCodec *codec;
    int bit; // a log mask's box: the bit it holds; else 0
    // A child of the widget, which deletes it.
    ChangedCorner *corner;
    // The outcome of the last refresh; it can lag behind the control until the queued one has run.
    // differs() gives the present state.
    bool changed = false;
};

SettingDefaults::SettingDefaults(QWidget *window, TabControl *tabs,
                                 const std::vector<std::unique_ptr<SettingCodec>> &settings)
    : QObject(window), m_window(window), m_tabs(tabs)
{
    for (const std::unique_ptr<SettingCodec> &setting : settings) {
        const QList<QWidget *> widgets = setting->controls();
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            QWidget *widget = widgets[i];
            // The codec lists a mask's boxes in bit order, so the third box, at i = 2, gets 1 << 2
            // = 4.
            const int bit = setting->key().form == Form::LogMask ? 1 << i : 0;
            m_controls.push_back(Control{widget, setting.get(), bit, new ChangedCorner(widget)});
            const std::size_t index = m_controls.size() - 1;
            // The index is captured rather than the record's address, because the vector may move
            // its records while it still grows.
            setting->watch(this, [this, index] { markDirty(index); });
            widget->installEventFilter(this);
            if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
                area->viewport()->installEventFilter(this);
            // Without this policy the widget would open its own menu and the signal connected
            // below would not come.
            widget->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint &pos) {
                const auto *area = qobject_cast<QAbstractScrollArea *>(widget);
                // A scroll area tells the place within its viewport.
                showContextMenu(widget, area ? area->viewport()->mapToGlobal(pos) : widget->mapToGlobal(pos));
            });
        }
    }
    // Sized once all records exist. No codec may report a change before this point, since
    // markDirty writes into this vector. All flags start set, so the first refresh looks at every
    // control.
    m_dirty.assign(m_controls.size(), true);
    refreshMarks();

    QTabBar *bar = tabs->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &pos) {
        // A click on the bar beside the tabs gives -1 and opens no menu.
        const int tab = bar->tabAt(pos);
        if (tab < 0)
            return;
        QMenu menu(bar);
        QAction *reset = menu.addAction(tr("Reset Tab to Defaults"));
        reset->setEnabled(tabHasDefaults(tab));
        // exec waits for the choice and returns null when the menu is closed without one, so
        // nothing is reset then.
        if (menu.exec(bar->mapToGlobal(pos)) == reset)
            resetTab(tab);
    });
}

// Defined here because destroying the vector needs the whole of Control, which the header only
// declares.
SettingDefaults::~SettingDefaults() = default;

// Knows only the controls themselves; a list's viewport gives null. The pointer stays valid
// because no record is added after construction.
const SettingDefaults::Control *SettingDefaults::find(const QWidget *control) const
{
    for (const Control &c : m_controls)
        if (c.widget == control)
            return &c;
    return nullptr;
}

QString SettingDefaults::defaultText(const QWidget *control) const
{
    const Control *c = find(control);
    if (!c)
        return {};
    const schema::Key &key = c->codec->key();
    QString value;
    QString place = tr("%1 in [%2]").arg(key.key, key.section);
    switch (key.form) {
    case Form::Switch:
    case Form::SwitchInverse:
        value = key.defaults.value(0) == QLatin1String("1") ? tr("checked") : tr("cleared");
        break;
    case Form::LogMask:
        // Each box tells only its own bit: with a default of 5, the boxes of bits 1 and 4 are told
        // as checked, those of 2 and 8 as cleared.
        value = (key.defaults.value(0).toInt() & c->bit) ? tr("checked") : tr("cleared");
        place = tr("bit %1 of %2").arg(c->bit).arg(place);
        break;
    case Form::List: {
        // A list with a paired key shows each entry with its partner behind a blank. Where the
        // partner is constant it is left out, both here and among the key names below.
        QStringList entries;
        for (qsizetype i = 0; i < key.defaults.size(); ++i)
            entries << (key.pairedStem.isEmpty() || key.pairedConstant
                            ? key.defaults[i]
                            : key.defaults[i] + QLatin1Char(' ') + key.pairedDefaults.value(i));
        value = shownValue(entries.join(QStringLiteral(", ")));
        QString keys = key.key + QStringLiteral(", ") + key.entryStem + QStringLiteral("0\u2026");
        if (!key.pairedStem.isEmpty() && !key.pairedConstant)
            keys += QStringLiteral(", ") + key.pairedStem + QStringLiteral("0\u2026");
        place = tr("%1 in [%2]").arg(keys, key.section);
        break;
    }
    default:
        value = shownValue(key.defaults.value(0));
    }
    // Both texts go in with one call: with two calls in a row, a "%2" inside the value itself
    // would be taken for the place.
    return tr("Default: %1 (%2)").arg(value, place);
}

// Compares the control as it is now, in the way of its form: one bit of a mask, the rows of a list
// in order, or the text a save would write.
bool SettingDefaults::differs(const Control &c) const
{
    const schema::Key &key = c.codec->key();
    if (key.form == Form::LogMask)
        return static_cast<QCheckBox *>(c.widget)->isChecked() != bool(key.defaults.value(0).toInt() & c.bit);
    if (key.form == Form::List) {
        if (auto *list = qobject_cast<QListWidget *>(c.widget)) {
            // The count comes first, so that the loop below never reads past the defaults. The
            // same entries in another order also count as different.
            if (list->count() != key.defaults.size())
                return true;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() != key.defaults[i])
                    return true;
            return false;
        }
        auto *rows = static_cast<QTreeWidget *>(c.widget);
        if (rows->topLevelItemCount() != key.defaults.size())
            return true;
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = rows->topLevelItem(i);
            if (row->text(0) != key.defaults[i] || row->text(1) != key.pairedDefaults.value(i))
                return true;
        }
        return false;
    }
    // Taken through the codec rather than from the widget, because a text box may show a long
    // value shortened.
    return writtenValue(*c.codec) != key.defaults.value(0);
}

QString SettingDefaults::writtenValue(const SettingCodec &setting)
{
    // An empty scratch document takes the codec's output and is read back at once, so the
    // configuration itself is not touched.
    IniDocument written;
    SavedValues out(written);
    setting.save(out, schema::Part::Whole);
    return written.text(setting.key().section.toLatin1(), setting.key().key);
}

bool SettingDefaults::isChanged(const QWidget *control) const
{
    // Compares afresh instead of using the stored flag, so the answer is right even while a
    // refresh is still queued.
    const Control *c = find(control);
    return c && differs(*c);
}

void SettingDefaults::markDirty(std::size_t index)
{
    // A load that changes forty controls sets forty flags but queues one refresh, which then skips
    // the controls that did not change.
    m_dirty[index] = true;
    if (m_refreshQueued)
        return;
    // Once the changes of this turn are done: a load changes every control.
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] { refreshMarks(); });
}

void SettingDefaults::refreshMarks()
{
    // Cleared before the work, so that a change reported during this pass queues another one.
    m_refreshQueued = false;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_dirty[i])
            continue;
        m_dirty[i] = false;
        Control &c = m_controls[i];
        c.changed = differs(c);
        c.corner->setVisible(c.changed);
        QStringList description;
        if (!c.widget->toolTip().isEmpty())
            description << c.widget->toolTip();
        description << defaultText(c.widget);
        if (c.changed)
            description << changedMark();
        // Built anew from the tip, the default and the mark at each pass, so the parts do not pile
        // up.
        c.widget->setAccessibleDescription(description.join(QLatin1Char('\n')));
    }
}

void SettingDefaults::resetOne(const Control &c)
{
    // A mask's codec stands for four boxes; only the bit of this one is put back, and its
    // neighbours keep their state.
    if (c.codec->key().form == Form::LogMask)
        static_cast<QCheckBox *>(c.widget)->setChecked(c.codec->key().defaults.value(0).toInt() & c.bit);
    else
        c.codec->restore();
}

void SettingDefaults::resetToDefault(QWidget *control)
{
    if (const Control *c = find(control))
        resetOne(*c);
}

bool SettingDefaults::tabHasDefaults(int tab) const
{
    // No page for this tab gives false. resetTab relies on that, as it uses the page without a
    // test of its own.
    const QWidget *page = m_tabs->widget(tab);
    for (const Control &c : m_controls)
        if (page && page->isAncestorOf(c.widget))
            return true;
    return false;
}

void SettingDefaults::resetTab(int tab)
{
    if (!tabHasDefaults(tab))
        return;
    QString caption = m_tabs->tabText(tab);
    // The ampersand only marks the access key: "&Main" is asked about as "Main".
    caption.remove(QLatin1Char('&'));
    const platform::MsgAnswer answer = platform::Platform::get().messageBox(
        m_window, tr("Reset Tab to Defaults"),
        tr("This will reset the settings of the %1 tab to their defaults.  Do you want to continue?").arg(caption),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    if (answer != platform::MsgAnswer::Yes)
        return;
    const QWidget *page = m_tabs->widget(tab);
    for (const Control &c : m_controls)
        if (page->isAncestorOf(c.widget))
            resetOne(c);
    emit statusText(tr("Defaults Restored."));
}

QAction *SettingDefaults::addResetEntry(QMenu *menu, QWidget *control)
{
    const Control *c = find(control);
    if (!c)
        return nullptr;
    QAction *reset = new QAction(tr("Reset to &Default"), menu);
    // Greyed out when there is nothing to put back, or when the control itself cannot be edited at
    // the moment.
    reset->setEnabled(differs(*c) && control->isEnabled());
    connect(reset, &QAction::triggered, this, [this, control] { resetToDefault(control); });
    // An empty menu gives null here: the entry is then simply appended and needs no separator
    // below it.
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, reset);
    if (first)
        menu->insertSeparator(first);
    return reset;
}

void SettingDefaults::showContextMenu(QWidget *control, const QPoint &globalPos)
{
    // A text box keeps the toolkit's own entries below the reset.
    auto *box = qobject_cast<QLineEdit *>(control);
    // The caller owns the standard menu, as it does the new one, so either goes when this function
    // ends.
    std::unique_ptr<QMenu> menu(box ? box->createStandardContextMenu() : new QMenu(control));
    addResetEntry(menu.get(), control);
    // Sent after the reset is in and before the menu opens, so entries appended by receivers come
    // below it.
    emit contextMenuAboutToShow(menu.get(), control);
    menu->exec(globalPos);
}

QString SettingDefaults::toolTipFor(QWidget *control, const QPoint &pos) const
{
    Q_UNUSED(pos);
    QStringList lines;
    if (!control->toolTip().isEmpty())
        lines << control->toolTip();
    // Asked for at each pause of the mouse: it follows the value and the box's width.
    const auto *box = qobject_cast<const QLineEdit *>(control);
    // Measured when the tooltip is asked for, so widening the box makes this line go away again.
    if (box && !fitsInBox(box))
        lines << valueInLines(box->text());
    const QString line = defaultText(control);
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

bool SettingDefaults::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *widget = static_cast<QWidget *>(watched);
        // A list's tooltip comes to its viewport.
        if (!find(widget) && widget->parentWidget() && find(widget->parentWidget()))
            widget = widget->parentWidget();
        if (!find(widget))
            break;
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipFor(widget, widget->mapFromGlobal(help->globalPos()));
        QToolTip::showText(help->globalPos(), tip, widget);
        // Handled here, so the widget does not go on to show its own tooltip in place of this one.
        return true;
    }
    // The filter also sits on viewports, but their resizes match no record; the corner follows the
    // control alone.
    case QEvent::Resize:
        for (const Control &c : m_controls)
            if (c.widget == watched)
                c.corner->follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
