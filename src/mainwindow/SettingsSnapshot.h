#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

class QAbstractItemModel;
class SettingCodec;

// The settings as the controls held them at the last load or save, to tell
// whether they hold edits now. The values of single settings are compared on
// every look; a list only after its model signalled a change, and then only the
// rows it named, unless rows came, went or moved.
class SettingsSnapshot : public QObject {
    Q_OBJECT
public:
    // The single settings among settings and the rows of every model in lists;
    // all of them outlive the snapshot.
    SettingsSnapshot(const std::vector<std::unique_ptr<SettingCodec>> &settings,
                     const QList<const QAbstractItemModel *> &lists, QObject *parent);
    ~SettingsSnapshot() override;

    // The controls as they are now become the state compared with. The rows
    // filled into one of the lists just now may be given, as they were put in:
    // reading them back out of the model costs more than the rest of a load.
    void take(const QAbstractItemModel *filled = nullptr, QList<QStringList> filledRows = {});
    // The controls differ from the state last taken.
    bool differs() const;
    // The rows of one of the lists differ from those last taken.
    bool rowsDiffer(const QAbstractItemModel &model) const;

private:
    struct List {
        const QAbstractItemModel *model = nullptr;
        QList<QStringList> rows;
        // Since the rows were taken.
        bool reordered = true; // rows came, went or moved: every row is compared
        QSet<int> edited;      // rows whose texts may have changed
        // Since the last comparison.
        bool signalled = true;
        bool differed = false;
    };
    static QStringList rowTexts(const QAbstractItemModel &model, int row);
    QStringList singleValues() const;
    bool listDiffers(List &list) const;

    std::vector<const SettingCodec *> m_singles;
    QStringList m_singleValues;
    // A comparison keeps what it found until the list signals again.
    mutable std::vector<List> m_lists;
};
