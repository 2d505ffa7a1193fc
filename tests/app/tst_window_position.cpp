// The window's position under a real reparenting window manager (openbox in
// Xvfb): Exit stores the frame's corner and the next start puts the frame there,
// so Exit and restart cycles leave the window where it was, to the pixel, and
// at the size it had.

#include "TestFiles.h"
#include "XvfbRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Cycles = 5;

// cycles.sh PROGRAM FOLDER CYCLES: starts openbox, then the program on the folder
// CYCLES times; each time it waits for the framed window, prints the frame's
// corner ("corner X Y") and the window's size with and without the frame
// ("size W H outer W H"), and leaves by Exit
// ("status N"). Runs with the shared
// driver's functions; its own waits are for conditions too, bounded by X_LIMIT.
const QByteArray Driver = R"sh(program=$1; folder=$2; cycles=$3
# An openbox that ended before it took the screen is started again.
wm_ready()
{
    kill -0 "$wm" 2>/dev/null || { openbox --sm-disable >>openbox.log 2>&1 & wm=$!; }
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}
# The window manager has framed the window: it tells the frame's extents.
framed() { xprop -id "$x_wid" _NET_FRAME_EXTENTS | grep -q "= "; }

openbox --sm-disable >openbox.log 2>&1 & # no session manager to wait for
wm=$!
x_until "the window manager" wm_ready
n=0
while [ "$n" -lt "$cycles" ]; do
    n=$((n + 1))
    x_start "$program" "$folder"
    x_window
    x_until "the frame of window $x_wid" framed
    set -- $(xprop -id "$x_wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g') # left, right, top, bottom
    x=$(xwininfo -id "$x_wid" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$x_wid" | sed -n 's/.*Absolute upper-left Y: *//p')
    echo "corner $((x - $1)) $((y - $3))"
    w=$(xwininfo -id "$x_wid" | sed -n 's/^ *Width: *//p')
    h=$(xwininfo -id "$x_wid" | sed -n 's/^ *Height: *//p')
    echo "size $w $h outer $((w + $1 + $2)) $((h + $3 + $4))"
    x_key ctrl+q
    x_wait_exit
    echo "status $x_status"
done
kill "$wm"
)sh";

} // namespace

class TestWindowPosition : public QObject {
    Q_OBJECT
private slots:
    void exitAndRestartLeaveTheFrameWhereItWas_data()
    {
        QTest::addColumn<bool>("stored"); // a position from an earlier Exit; else the first run's centring
        QTest::addColumn<bool>("statusBar");
        QTest::addColumn<QSize>("size"); // stored by an earlier Exit, pixels; empty: none stored
        QTest::newRow("stored position") << true << true << QSize();
        QTest::newRow("first run") << false << true << QSize();
        // The window is shorter without the bar; its corner is the frame's all the same.
        QTest::newRow("stored position, no status bar") << true << false << QSize();
        QTest::newRow("first run, no status bar") << false << false << QSize();
        QTest::newRow("widened") << true << true << QSize(860, 560);
        QTest::newRow("widened, no status bar") << true << false << QSize(700, 600);
    }
    void exitAndRestartLeaveTheFrameWhereItWas()
    {
        QFETCH(bool, stored);
        QFETCH(bool, statusBar);
        QFETCH(QSize, size);
        QString missing = XvfbRun::missingTools();
        for (const char *tool : {"openbox", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missing += QLatin1Char(' ') + QString::fromLatin1(tool);
        if (!missing.trimmed().isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing.trimmed()));

        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString engine = QDir(work.path()).filePath(QStringLiteral("engine"));
        QVERIFY(QDir().mkpath(engine));
        QVERIFY(writeFileBytes(QDir(engine).filePath(QStringLiteral("scorekeep.cfg")), "[Main]\r\n"));
        const QString driver = QDir(work.path()).filePath(QStringLiteral("cycles.sh"));
        QVERIFY(writeFileBytes(driver, Driver));

        XvfbRun x;
        const QString settingsFile = QDir(x.environment().value(QStringLiteral("XDG_CONFIG_HOME")))
                                         .filePath(QStringLiteral("Ludomark/rosterpilotq3.conf"));
        const QPoint left(100, 80); // in pixels; stored in twips, 15 to the pixel at 96 dpi
        {
            QSettings settings(settingsFile, QSettings::IniFormat);
            if (stored) {
                settings.setValue(QStringLiteral("WindowPos/Left"), QString::number(left.x() * 15));
                settings.setValue(QStringLiteral("WindowPos/Top"), QString::number(left.y() * 15));
            }
            if (!statusBar)
                settings.setValue(QStringLiteral("WindowPos/ShowStatus"), QStringLiteral("False"));
            if (size.isValid()) {
                settings.setValue(QStringLiteral("WindowPos/Width"), QString::number(size.width() * 15));
                settings.setValue(QStringLiteral("WindowPos/Height"), QString::number(size.height() * 15));
            }
        }

        const int ran =
            x.run(driver, {QStringLiteral(RP_PROGRAM_EXE), engine, QString::number(Cycles)}, work.path(), 300000);
        const QString output = QString::fromUtf8(x.output());
        QVERIFY2(ran == 0, qPrintable(output));

        QList<QPoint> corners;
        const QRegularExpression cornerLine(QStringLiteral("^corner (-?\\d+) (-?\\d+)$"),
                                            QRegularExpression::MultilineOption);
        for (auto it = cornerLine.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            corners << QPoint(m.captured(1).toInt(), m.captured(2).toInt());
        }
        QCOMPARE(corners.size(), Cycles);
        QList<QSize> sizes;
        QList<QSize> outers;
        const QRegularExpression sizeLine(QStringLiteral("^size (\\d+) (\\d+) outer (\\d+) (\\d+)$"),
                                          QRegularExpression::MultilineOption);
        for (auto it = sizeLine.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
            outers << QSize(m.captured(3).toInt(), m.captured(4).toInt());
        }
        QCOMPARE(sizes.size(), Cycles);
        const QSize firstSize = size.isValid() ? size : sizes.constFirst();
        for (const QSize &shown : sizes)
            QVERIFY2(shown == firstSize, qPrintable(output));
        // Unstored, the window opens at the specified outer size, 8940 by 6540 or 6135 twips.
        if (!size.isValid())
            QCOMPARE(outers.constFirst(), QSize(596, statusBar ? 436 : 409));
        QCOMPARE(output.count(QRegularExpression(QStringLiteral("^status 0$"), QRegularExpression::MultilineOption)),
                 Cycles);
        const QPoint first = stored ? left : corners.constFirst();
        for (const QPoint &corner : corners)
            QVERIFY2(corner == first, qPrintable(output));

        QSettings settings(settingsFile, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("WindowPos/Left")).toString(), QString::number(first.x() * 15));
        QCOMPARE(settings.value(QStringLiteral("WindowPos/Top")).toString(), QString::number(first.y() * 15));
        QCOMPARE(settings.value(QStringLiteral("WindowPos/Width")).toString(), QString::number(firstSize.width() * 15));
        QCOMPARE(settings.value(QStringLiteral("WindowPos/Height")).toString(),
                 QString::number(firstSize.height() * 15));
        QCOMPARE(settings.value(QStringLiteral("WindowPos/ShowStatus")).toString(),
                 statusBar ? QStringLiteral("True") : QStringLiteral("False"));
    }
};

QTEST_GUILESS_MAIN(TestWindowPosition)
#include "tst_window_position.moc"
