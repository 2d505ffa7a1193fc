// The window's saves keep what they replace; the admin goes back to any of it.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "config/SaveHistory.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QLineEdit>
#include <QSettings>
#include <QtTest>

namespace {

const QByteArray HandWritten = "; our server\r\n"
                               "[main]\r\n"
                               "players_min_kills = 5\r\n"
                               "[USER VARS]\r\nclan = Keel's\r\n";

QList<QByteArray> keptBytes(const QString &configPath)
{
    QList<QByteArray> all;
    for (const savehistory::Entry &entry : savehistory::entries(configPath)) {
        QByteArray bytes;
        if (!savehistory::read(entry, &bytes))
            qFatal("cannot read %s", qPrintable(entry.path));
        all << bytes;
    }
    return all;
}

void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestPreviousVersions : public QObject {
    Q_OBJECT
private:
    FakePlatform fake;

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    void windowSavesKeepTheReplacedBytes()
    {
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        typeInto(named<QLineEdit>(w, "txtPlayersMinKills"), "7");
        QVERIFY(w->settingsIo()->cmdSave_Click());
        const QByteArray firstSave = dir.readConfig();
        QCOMPARE(keptBytes(dir.configPath()), QList<QByteArray>{HandWritten});

        typeInto(named<QLineEdit>(w, "txtPlayersMinKills"), "8");
        QVERIFY(w->settingsIo()->cmdSave_Click());
        QCOMPARE(keptBytes(dir.configPath()), (QList<QByteArray>{firstSave, HandWritten}));
    }
};

QTEST_MAIN(TestPreviousVersions)
#include "tst_previous_versions.moc"
