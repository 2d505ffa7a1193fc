/*
 * Checks the log switch grid with its two buttons, and the fields that depend on the custom
 * ranking switch. Each test writes a configuration, opens the window on it, clicks, and compares
 * the boxes; where saving matters it then reads the file back. The name tables below drive the
 * loops, so a box missing from them goes unchecked.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "tools/OptionSwitches.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Four boxes for each of the four log keys, sixteen in total. A key whose four boxes are checked
// is saved as 15, one with none checked as 0.
const char *const Grid[] = {"ckMainFileNorm",     "ckMainScrnNorm",    "ckMainFileSevr",       "ckMainScrnSevr",
                            "ckLogFileNorm",      "ckLogScrNorm",      "ckLogFileSevere",      "ckLogScrSevere",
                            "ckTemplateFileNorm", "ckTemplateScrNorm", "ckTemplateFileSevere", "ckTemplateScrSevere",
                            "ckRankFileNorm",     "ckRankScrNorm",     "ckRankFileSevere",     "ckRankScrSevere"};
// Switches outside the grid. The two grid buttons must leave them as the file set them.
const char *const Others[] = {"ckUseCustomRank", "ckUseDatabase", "ckLimitKillTables", "ckGameCompleted"};
// Labels, text fields and a button together, which is why they are looked up as plain QWidget.
const char *const CustomRank[] = {"lblCustRank1", "lblCustRank2", "txtCustomRankTemplate", "txtCustomRankStart",
                                  "cmdBrowse5"};

} // namespace

class TestOptionSwitches : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    void gridButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("others"); // the other four switches before the click
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QByteArray>("mask");
        // Both buttons run with the other switches off and on. With one state alone, a button that
        // wrongly set or cleared them too could still pass.
        QTest::newRow("Check All, others cleared") << "cmdCheckAll" << QByteArray("0") << true << QByteArray("15");
        QTest::newRow("Check All, others set") << "cmdCheckAll" << QByteArray("1") << true << QByteArray("15");
        QTest::newRow("Clear All, others set") << "cmdClearAll" << QByteArray("1") << false << QByteArray("0");
        QTest::newRow("Clear All, others cleared") << "cmdClearAll" << QByteArray("0") << false << QByteArray("0");
    }
    void gridButtons()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, others);
        QFETCH(bool, checked);
        QFETCH(QByteArray, mask);
        FakePlatform os;
        TestProgramDir dir;
        // The four masks start out different, from none set (0) to full (15), so either button has
        // boxes to change and boxes that already stand right.
        dir.writeConfig("[Main]\r\nuse_main_log=6\r\nuse_logparser_log=9\r\nuse_templateparser_log=0\r\n"
                        "use_customrank_log=15\r\nuse_cust_rank="
                        + others + "\r\nuse_db=" + others + "\r\nlimit_overall_killtables=" + others
                        + "\r\n[Game]\r\ngame_complete=" + others + "\r\n");
        auto w = dir.openWindow(false);
        named<QPushButton>(w, button)->click();
        for (const char *box : Grid)
            QVERIFY2(named<QCheckBox>(w, box)->isChecked() == checked, box);
        for (const char *box : Others)
            QVERIFY2(named<QCheckBox>(w, box)->isChecked() == (others == "1"), box);
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // The closing line break is part of the match: a saved value that merely begins with the
        // mask does not pass.
        for (const char *key : {"use_main_log", "use_logparser_log", "use_templateparser_log", "use_customrank_log"})
            QVERIFY2(saved.contains("\r\n" + QByteArray(key) + '=' + mask + "\r\n"), key);
    }

    void customRankingFieldsFollowTheSwitch_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        // A null array, unlike "0", makes the test leave the key out of the file; the fields must
        // then start disabled.
        QTest::newRow("missing") << QByteArray() << false;
    }
    void customRankingFieldsFollowTheSwitch()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, enabled);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(value.isNull() ? QByteArray("[Main]\r\n") : "[Main]\r\nuse_cust_rank=" + value + "\r\n");
        auto w = dir.openWindow(false);
        // QVERIFY2 returns from this lambda, not from the test; the failure is still recorded, and
        // the message names the widget.
        auto check = [&](bool on) {
            for (const char *name : CustomRank)
                QVERIFY2(named<QWidget>(w, name)->isEnabled() == on, name);
        };
        check(enabled);
        auto *box = named<QCheckBox>(w, "ckUseCustomRank");
        // Two clicks go to the opposite state and back, so both directions are tested whatever the
        // file said.
        box->click();
        check(!enabled);
        box->click();
        check(enabled);
        // Any state other than cleared counts as on.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        check(true);
        // A direct call must agree with what the box's own signal brought about, and change
        // nothing when repeated.
        w->optionSwitches()->UpdateCustomRankEnabled();
        check(true);
    }

    void textOfDisabledFieldsIsKeptAndSaved()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\nuse_cust_rank=1\r\n");
        auto w = dir.openWindow(false);
        // The text goes in while the field is enabled; the click after it turns the switch off.
        // Disabling must neither clear the field nor keep 1500 out of the save.
        named<QLineEdit>(w, "txtCustomRankStart")->setText("1500");
        named<QCheckBox>(w, "ckUseCustomRank")->click();
        QVERIFY(!named<QLineEdit>(w, "txtCustomRankStart")->isEnabled());
        QCOMPARE(named<QLineEdit>(w, "txtCustomRankStart")->text(), QStringLiteral("1500"));
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains("\r\ncust_rank_start=1500\r\n"));
        QVERIFY(dir.readConfig().contains("\r\nuse_cust_rank=0\r\n"));
    }
};

QTEST_MAIN(TestOptionSwitches)
#include "tst_option_switches.moc"
