#include "config/ConfigSchema.h"

#include <QSet>
#include <QtTest>

// The load's and the save's orders come from the table itself: every row once,
// a row marked to load early right in front of the rows it names, a row marked
// to save inside a list between that list's count and its entries.
class TestSchemaOrder : public QObject {
    Q_OBJECT
private slots:
    void loadReadsEveryRowOnce()
    {
        const QList<const schema::Key *> &order = schema::loadOrder();
        QCOMPARE(order.size(), schema::keys().size());
        const QSet<const schema::Key *> distinct(order.begin(), order.end());
        QCOMPARE(distinct.size(), order.size());
        for (const schema::Key &key : schema::keys())
            QVERIFY2(distinct.contains(&key), qPrintable(key.key));
    }

    void earlyRowsComeJustBeforeTheirId()
    {
        const QList<const schema::Key *> &order = schema::loadOrder();
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (!order[i]->loadBefore)
                continue;
            // Past any other early rows of the same target, the target's first row follows.
            qsizetype next = i + 1;
            while (next < order.size() && order[next]->loadBefore == order[i]->loadBefore)
                ++next;
            QVERIFY2(next < order.size(), qPrintable(order[i]->key));
            QVERIFY2(order[next]->id == *order[i]->loadBefore, qPrintable(order[i]->key));
            QVERIFY2(&schema::row(order[next]->id) == order[next], qPrintable(order[i]->key));
        }
    }

    void saveWritesEveryRowOnce()
    {
        QSet<const schema::Key *> whole, count, entries;
        for (const schema::SaveStep &step : schema::saveOrder()) {
            QSet<const schema::Key *> &seen = step.part == schema::Part::Whole   ? whole
                                              : step.part == schema::Part::Count ? count
                                                                                 : entries;
            QVERIFY2(!seen.contains(step.row), qPrintable(step.row->key));
            seen.insert(step.row);
        }
        QCOMPARE(count, entries);
        QVERIFY(!whole.intersects(count));
        QCOMPARE(whole.size() + count.size(), schema::keys().size());
    }

    void insideRowsComeBetweenCountAndEntries()
    {
        const QList<schema::SaveStep> &order = schema::saveOrder();
        for (qsizetype i = 0; i < order.size(); ++i) {
            const schema::Key &row = *order[i].row;
            if (!row.savedInside)
                continue;
            qsizetype countAt = i;
            while (countAt >= 0 && order[countAt].part != schema::Part::Count)
                --countAt;
            qsizetype entriesAt = i;
            while (entriesAt < order.size() && order[entriesAt].part != schema::Part::Entries)
                ++entriesAt;
            QVERIFY2(countAt >= 0 && entriesAt < order.size(), qPrintable(row.key));
            QCOMPARE(order[countAt].row->id, *row.savedInside);
            QCOMPARE(order[entriesAt].row->id, *row.savedInside);
            QCOMPARE(order[countAt].row->form, schema::Form::List);
        }
    }
};

QTEST_APPLESS_MAIN(TestSchemaOrder)
#include "tst_schema_order.moc"
