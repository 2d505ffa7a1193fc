/*
 * Tells whether the settings controls hold edits by comparing them with the texts they gave at the
 * last take. Model signals mark which lists, and which of their rows, may have changed; a
 * comparison reads just those and keeps its finding until the next signal. Single settings are
 * gathered afresh for every comparison. Until the first take the stored state is empty, so take
 * comes before differs.
 */
#include "mainwindow/SettingsSnapshot.h"

#include "mainwindow/SettingCodecs.h"

#include <QAbstractItemModel>

SettingsSnapshot::SettingsSnapshot(const std::vector<std::unique_ptr<SettingCodec>> &settings,
                                   const QList<const QAbstractItemModel *> &lists, QObject *parent)
    : QObject(parent)
{
    for (const std::unique_ptr<SettingCodec> &setting : settings)
        if (!setting->rowModel())
            m_singles.push_back(setting.get());
    m_lists.reserve(size_t(lists.size()));
    for (const QAbstractItemModel *model : lists) {
        // The slots capture the index, not a reference, so they stay right even if the vector
        // moves its elements.
        const size_t index = m_lists.size();
        m_lists.push_back(List{});
        m_lists.back().model = model;
        const auto reordered = [this, index] {
            m_lists[index].reordered = true;
            m_lists[index].signalled = true;
        };
        connect(model, &QAbstractItemModel::rowsInserted, this, reordered);
        connect(model, &QAbstractItemModel::rowsRemoved, this, reordered);
        connect(model, &QAbstractItemModel::rowsMoved, this, reordered);
        connect(model, &QAbstractItemModel::modelReset, this, reordered);
        connect(model, &QAbstractItemModel::layoutChanged, this, reordered);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, index](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    List &list = m_lists[index];
                    list.signalled = true;
                    // One row is an edit; a range is compared whole.
                    if (topLeft.row() == bottomRight.row() && topLeft.isValid())
                        list.edited.insert(topLeft.row());
                    else
                        list.reordered = true;
                });
    }
}

SettingsSnapshot::~SettingsSnapshot() = default;

QStringList SettingsSnapshot::rowTexts(const QAbstractItemModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

QStringList SettingsSnapshot::singleValues() const
{
    // Each value as the save writes it: two texts that save alike are no edit.
    QStringList values;
    // Runs the codecs' own save with values as the target, in the fixed order of m_singles.
    SavedValues file(values);
    for (const SettingCodec *setting : m_singles)
        setting->save(file, schema::Part::Whole);
    return values;
}

void SettingsSnapshot::take(const QAbstractItemModel *filled, QList<QStringList> filledRows)
{
    m_singleValues = singleValues();
    for (List &list : m_lists) {
        // The given rows are not checked against the model: where they differ from what rowTexts
        // would read, a later comparison of those rows reports an edit.
        if (list.model == filled) {
            list.rows = std::move(filledRows);
        } else if (list.reordered) {
            const int count = list.model->rowCount();
            list.rows.clear();
            list.rows.reserve(count);
            for (int row = 0; row < count; ++row)
                list.rows << rowTexts(*list.model, row);
        } else {
            // Row numbers in edited still hold here, because an insert, removal or move would have
            // set reordered and led to the branch above.
            for (int row : std::as_const(list.edited))
                list.rows[row] = rowTexts(*list.model, row);
        }
        list.reordered = false;
        list.edited.clear();
        list.signalled = false;
        list.differed = false;
    }
}

bool SettingsSnapshot::listDiffers(List &list) const
{
    if (!list.signalled)
        return list.differed;
    list.signalled = false;
    const QAbstractItemModel &model = *list.model;
    // A different row count settles it without reading any text. While the rows differ, reordered
    // stays set, so the next signal compares the whole list again.
    if (list.reordered) {
        list.differed = model.rowCount() != list.rows.size();
        for (int row = 0; !list.differed && row < list.rows.size(); ++row)
            list.differed = rowTexts(model, row) != list.rows[row];
        // Row for row as taken: from here on only edited rows need a look.
        if (!list.differed) {
            list.reordered = false;
            list.edited.clear();
        }
        return list.differed;
    }
    // Rows that read as taken again are no edit any more.
    for (auto row = list.edited.begin(); row != list.edited.end();)
        row = rowTexts(model, *row) == list.rows[*row] ? list.edited.erase(row) : std::next(row);
    // With only row 3 edited, the set is {3} and the list differs; once its old text is typed
    // back, the row is erased above, the set is empty and the result is false.
    list.differed = !list.edited.isEmpty();
    return list.differed;
}

bool SettingsSnapshot::rowsDiffer(const QAbstractItemModel &model) const
{
    // Models are matched by address; one not passed to the constructor ends the program below.
    for (List &list : m_lists)
        if (list.model == &model)
            return listDiffers(list);
    qFatal("rows of a list the snapshot was not given");
}

bool SettingsSnapshot::differs() const
{
    // Every list is looked at, so that each keeps its finding until it signals.
    bool differs = false;
    // Swapping the operands of || would skip the lists after the first difference.
    for (List &list : m_lists)
        differs = listDiffers(list) || differs;
    return differs || singleValues() != m_singleValues;
}
