// A list row edited in place in the real program, from the keyboard: found with
// Ctrl+F, F2 opens its editor, typing replaces the text and Return takes it;
// Ctrl+Z on the list undoes it, and each save writes the row as it stands.

#include "XvfbRun.h"

#include <QtTest>

namespace {

// rows.sh PROGRAM FOLDER: renames the log arena7.log, saves, undoes, saves, renames it
// again, saves, exits.
const QByteArray Driver = R"sh(program=$1; folder=$2
saved() { grep -q "^logpath1=$1" "$folder/scorekeep.cfg"; }
x_start "$program" "$folder"
x_window
x_key ctrl+f
x_key a r e n a 7
x_key Return
x_key Escape
x_key F2
x_key w r o n g period l o g
x_key Return
x_key ctrl+s
x_until "the save of the edit" saved wrong.log
x_key ctrl+z
x_key ctrl+s
x_until "the save of the undo" saved arena7.log
x_key F2
x_key f r a g s period l o g
x_key Return
x_key ctrl+s
x_until "the save of the second edit" saved frags.log
x_key ctrl+q
x_wait_exit
)sh";

} // namespace

class TestRowKeys : public QObject {
    Q_OBJECT
private slots:
    void editRowThenUndo()
    {
        const QString missing = XvfbRun::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing));
        XvfbRun x;
        const XvfbRun::KeyedRun ran = x.runWithKeys("[Logs]\r\nnumber_of_logs=3\r\nlogpath0=games.log\r\n"
                                                    "logpath1=arena7.log\r\nlogpath2=duel.log\r\n",
                                                    Driver);
        QVERIFY2(ran.status == 0, x.output().constData());
        const QByteArray &saved = ran.config;
        for (const char *line :
             {"\r\nlogpath0=games.log\r\n", "\r\nlogpath1=frags.log\r\n", "\r\nlogpath2=duel.log\r\n"})
            QVERIFY2(saved.contains(line), saved.constData());
        QVERIFY(!saved.contains("wrong.log"));
        QVERIFY(!saved.contains("arena7.log"));
    }
};

QTEST_GUILESS_MAIN(TestRowKeys)
#include "tst_row_keys.moc"
