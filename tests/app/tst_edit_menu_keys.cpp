// Edit -> Cut and Copy chosen from the keyboard in the real program: the menu bar
// takes the focus from the field, which drops its selection as it goes; the
// command must still act on that field and that selection, and a command that
// copies nothing leaves the clipboard as it was.

#include "XvfbRun.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// keys.sh PROGRAM FOLDER KEYS...: puts "before" on the clipboard, starts the
// program on the folder, sends each of KEYS (a "menu" waits for the Edit menu
// to open, a "closed" for it to close), saves, and prints the clipboard once the
// save has replaced the file.
const QByteArray Driver = R"sh(program=$1; folder=$2; shift 2
printf before | xclip -selection clipboard -i
x_until "the clipboard to hold the first text" sh -c '[ "$(xclip -selection clipboard -o)" = before ]'
x_start "$program" "$folder"
x_window
for key in "$@"; do
    case $key in
    menu) x_until "the Edit menu to open" sh -c "[ \$(xdotool search --onlyvisible --pid $x_pid | wc -l) -ge 2 ]" ;;
    closed) x_until "the Edit menu to close" sh -c "[ \$(xdotool search --onlyvisible --pid $x_pid | wc -l) -eq 1 ]" ;;
    *) x_key "$key" ;;
    esac
done
x_key ctrl+s
x_until "the save" grep -q "^src_path=" "$folder/scorekeep.cfg"
echo "clipboard [$(xclip -selection clipboard -o)]"
x_key ctrl+q
x_wait_exit
)sh";

} // namespace

class TestEditMenuKeys : public QObject {
    Q_OBJECT
private slots:
    void commandsFromTheKeyboardMenu_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("field"); // the time format the save wrote
        // Alt+M puts the focus on the Main tab's first box, the time format.
        QTest::newRow("copy") << QStringList{"alt+m", "ctrl+a", "alt+e", "menu", "Down", "Return", "closed"} << "%H:%M"
                              << "%H:%M";
        QTest::newRow("cut") << QStringList{"alt+m", "ctrl+a", "alt+e", "menu", "Return", "closed"} << "%H:%M"
                             << "";
        QTest::newRow("copy of part") << QStringList{"alt+m", "End",  "shift+Left", "shift+Left", "shift+Left",
                                                     "alt+e", "menu", "Down",       "Return",     "closed"}
                                      << ":%M"
                                      << "%H:%M";
        QTest::newRow("paste over the selection")
            << QStringList{"alt+m", "ctrl+a", "alt+e", "menu", "Down", "Down", "Return", "closed"} << "before"
            << "before";
        // The menu left by Escape: the field has its selection back, and the keys act on it.
        QTest::newRow("copy by key after the menu")
            << QStringList{"alt+m", "ctrl+a", "alt+e", "menu", "Escape", "Escape", "closed", "ctrl+c"} << "%H:%M"
            << "%H:%M";
        QTest::newRow("copy of nothing") << QStringList{"alt+m", "End", "ctrl+c"} << "before"
                                         << "%H:%M";
        QTest::newRow("cut of nothing") << QStringList{"alt+m", "End", "ctrl+x"} << "before"
                                        << "%H:%M";
    }
    void commandsFromTheKeyboardMenu()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, clipboard);
        QFETCH(QString, field);
        QString missing = XvfbRun::missingTools();
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            missing += QStringLiteral(" xclip");
        if (!missing.trimmed().isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing.trimmed()));

        // Without src_path, which every save writes: the file is saved once it is there.
        XvfbRun x;
        const XvfbRun::KeyedRun ran = x.runWithKeys("[Main]\r\ntime_format=%H:%M\r\n", Driver, keys);
        const QString output = QString::fromUtf8(x.output());
        QVERIFY2(ran.status == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("clipboard [%1]").arg(clipboard)), qPrintable(output));
        const QByteArray &saved = ran.config;
        QVERIFY2(saved.contains("time_format=" + field.toUtf8() + "\r\n"), saved.constData());
    }
};

QTEST_GUILESS_MAIN(TestEditMenuKeys)
#include "tst_edit_menu_keys.moc"
