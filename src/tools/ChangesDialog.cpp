/*
 * Builds a modal window that compares two versions of a file in two tabs: a table with one row per
 * changed key, and a coloured unified diff. The constructor computes both views once from the
 * versions passed in, so an open window does not follow later changes. The views are worked out
 * separately, and each has its own way of saying that nothing differs. showChanges wraps building
 * and showing in one call.
 */
#include "tools/ChangesDialog.h"

#include "config/KeyChanges.h"
#include "config/TextDiff.h"
#include "platform/Platform.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Added lines green, removed lines red, hunk headers blue, as diff viewers show them.
class DiffColors : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Qt calls this for one text block, here one line of the diff, at a time. The colour depends
    // on that line's start alone; no state passes between blocks.
    void highlightBlock(const QString &line) override
    {
        QColor color;
        // Tested before the single signs: "+++ name" also starts with "+" and would otherwise turn
        // green.
        if (line.startsWith(QLatin1String("+++")) || line.startsWith(QLatin1String("---")))
            color = QColor(0x55, 0x55, 0x55);
        else if (line.startsWith(u'+'))
            color = QColor(0x00, 0x70, 0x00);
        else if (line.startsWith(u'-'))
            color = QColor(0xB0, 0x00, 0x00);
        else if (line.startsWith(QLatin1String("@@")))
            color = QColor(0x00, 0x40, 0xA0);
        // A context line matches no case, so its colour stays invalid and the editor's normal text
        // colour remains.
        if (color.isValid())
            setFormat(0, int(line.size()), color);
    }
};

// Tells a key that is absent on one side from one that is present with an empty value, which gives
// a blank cell.
QString shown(const keychanges::Change &change, bool before)
{
    if (!(before ? change.inBefore : change.inAfter))
        return QStringLiteral("(not in the file)");
    return before ? change.before : change.after;
}

} // namespace

ChangesDialog::ChangesDialog(QWidget *parent, const Versions &versions) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChanges"));
    setWindowTitle(QStringLiteral("Changes"));
    setModal(true);
    resize(760, 460);

    auto *layout = new QVBoxLayout(this);
    auto *summary = new QLabel(versions.summary.arg(QDir::toNativeSeparators(versions.configPath)), this);
    summary->setObjectName(QStringLiteral("lblChangesSummary"));
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary);

    m_views = new QTabWidget(this);
    m_views->setObjectName(QStringLiteral("tabChangeViews"));
    layout->addWidget(m_views, 1);

    auto *keysPage = new QWidget(m_views);
    auto *keysLayout = new QVBoxLayout(keysPage);
    m_keyTable = new QTreeWidget(keysPage);
    m_keyTable->setObjectName(QStringLiteral("lvwKeyChanges"));
    m_keyTable->setAccessibleName(QStringLiteral("Changed settings"));
    m_keyTable->setRootIsDecorated(false);
    m_keyTable->setUniformRowHeights(true);
    m_keyTable->setHeaderLabels(
        {QStringLiteral("Section"), QStringLiteral("Key"), versions.beforeHeading, versions.afterHeading});
    m_noChanges = new QLabel(QStringLiteral("No changes."), keysPage);
    m_noChanges->setObjectName(QStringLiteral("lblNoChanges"));
    m_noChanges->setAlignment(Qt::AlignCenter);
    keysLayout->addWidget(m_keyTable);
    keysLayout->addWidget(m_noChanges);
    m_views->addTab(keysPage, QStringLiteral("&Settings"));

    QList<QTreeWidgetItem *> rows;
    for (const keychanges::Change &change : keychanges::between(versions.before, versions.after)) {
        auto *row =
            new QTreeWidgetItem(QStringList{change.section, change.key, shown(change, true), shown(change, false)});
        // The two value columns can be narrower than their text; the tooltip gives the value in
        // full.
        for (int column : {2, 3})
            row->setToolTip(column, row->text(column));
        rows << row;
    }
    // The tree takes ownership of the rows here.
    m_keyTable->addTopLevelItems(rows);
    // Exactly one of the table and the "No changes." label is visible, depending on whether there
    // are rows.
    m_keyTable->setVisible(!rows.isEmpty());
    m_noChanges->setVisible(rows.isEmpty());
    // Only section and key are fitted to their contents. A long value would push the other out of
    // view, so the before column gets a fixed width and the last one stretches over what is left.
    for (int column : {0, 1})
        m_keyTable->resizeColumnToContents(column);
    m_keyTable->setColumnWidth(2, 220);

    m_textDiff = new QPlainTextEdit(m_views);
    m_textDiff->setObjectName(QStringLiteral("txtTextChanges"));
    m_textDiff->setAccessibleName(QStringLiteral("Changes as text"));
    m_textDiff->setReadOnly(true);
    m_textDiff->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textDiff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QString fileName = QFileInfo(versions.configPath).fileName();
    // The headings go into the diff's header lines in lower case: for a file "a.ini" and the
    // heading "On Disk" the label is "a.ini (on disk)".
    const QByteArray diff = textdiff::unifiedDiff(
        versions.before, versions.after, QStringLiteral("%1 (%2)").arg(fileName, versions.beforeHeading.toLower()),
        QStringLiteral("%1 (%2)").arg(fileName, versions.afterHeading.toLower()));
    m_textDiff->setPlainText(diff.isEmpty() ? QStringLiteral("No changes.") : QString::fromUtf8(diff));
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept.
    new DiffColors(m_textDiff->document());
    m_views->addTab(m_textDiff, QStringLiteral("&Text"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdChangesClose"));
    // Close has the reject role, so the box emits rejected rather than accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ChangesDialog::showChanges(QWidget *parent, const Versions &versions)
{
    // The dialog lives on the stack, so execDialog has to return only after the window is done
    // with.
    ChangesDialog dialog(parent, versions);
    platform::Platform::get().execDialog(&dialog);
}
