#include "config/ConfigSchema.h"

#include <QSet>
#include <QtTest>

// The load's order comes from the table itself: every row once, and a row
// marked to load early right in front of the rows it names.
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
};

QTEST_APPLESS_MAIN(TestSchemaOrder)
#include "tst_schema_order.moc"
