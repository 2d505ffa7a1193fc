// Edit -> Find in the real program, from the keyboard: Ctrl+F, a stored key typed,
// Return goes to its box with the value selected, typing replaces it, Escape
// closes the bar with the focus left there, and the save writes what was typed.

#include "XvfbRun.h"

#include <QtTest>

namespace {

// find.sh PROGRAM FOLDER: finds players_min_kills, types 42 over its value, saves, exits.
const QByteArray Driver = R"sh(program=$1; folder=$2
x_start "$program" "$folder"
x_window
x_key ctrl+f
x_key p l a y e r s underscore m i n underscore k i l l s
x_key Return
x_key 4 2
x_key Escape
x_key ctrl+s
x_until "the save" grep -q "^players_min_kills=42" "$folder/scorekeep.cfg"
x_key ctrl+q
x_wait_exit
)sh";

} // namespace

class TestFindKeys : public QObject {
    Q_OBJECT
private slots:
    void findThenType()
    {
        const QString missing = XvfbRun::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing));
        XvfbRun x;
        const XvfbRun::KeyedRun ran = x.runWithKeys("[Main]\r\nplayers_min_kills=7\r\n", Driver);
        QVERIFY2(ran.status == 0, x.output().constData());
        const QByteArray &saved = ran.config;
        QVERIFY2(saved.contains("\r\nplayers_min_kills=42\r\n"), saved.constData());
        QVERIFY(!saved.contains("players_min_kills=7"));
    }
};

QTEST_GUILESS_MAIN(TestFindKeys)
#include "tst_find_keys.moc"
