#include "TestFiles.h"

#include "config/ConfigStore.h"
#include "config/IniDocument.h"

#include <QTemporaryDir>
#include <QtTest>

// Whole saves on real files, made of the calls the window's save makes: load
// the file, clear the seven owned sections, write the keys section by section,
// replace the file.
namespace {

// A few keys of each section the save writes, in its order.
const QList<QPair<QByteArray, QList<QByteArray>>> savedKeys = {
    {"Main", {"src_path", "use_main_log"}},
    {"Logs", {"number_of_logs", "logpath0", "logtype0"}},
    {"Game", {"min_players"}},
    {"HTML", {"text_color", "name0"}},
    {"KILL TABLES", {"hilite_levels", "column0"}},
    {"TEMPLATES", {"main_templates_number", "main_template0"}},
    {"USER VARS", {"title"}},
};

bool save(const ConfigStore &store)
{
    IniDocument document;
    if (!document.load(store.ConfigFilePath()))
        return false;
    ConfigStore::ClearConfigSections(document);
    for (const auto &[section, keys] : savedKeys)
        for (const QByteArray &key : keys)
            document.setText(section, QString::fromLatin1(key), QString::fromLatin1(key + " value"));
    return document.save(store.ConfigFilePath());
}

} // namespace

class TestSaveRules : public QObject {
    Q_OBJECT
private slots:
    // Every line of a saved file ends with CR LF, whatever the file's line ends
    // were; the text of each kept line stays as it was.
    void savedLinesEndWithCrLf_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray main =
            "\r\n\r\n[Main]\r\n; paths\r\nsrc_path=src_path value\r\nuse_main_log=use_main_log value\r\n";
        const QByteArray rest =
            "\r\n\r\n[Logs]\r\nnumber_of_logs=number_of_logs value\r\nlogpath0=logpath0 value\r\n"
            "logtype0=logtype0 value\r\n\r\n\r\n[Game]\r\nmin_players=min_players value\r\n"
            "\r\n\r\n[HTML]\r\ntext_color=text_color value\r\nname0=name0 value\r\n"
            "\r\n\r\n[KILL TABLES]\r\nhilite_levels=hilite_levels value\r\ncolumn0=column0 value\r\n"
            "\r\n\r\n[TEMPLATES]\r\nmain_templates_number=main_templates_number value\r\n"
            "main_template0=main_template0 value\r\n\r\n\r\n[USER VARS]\r\ntitle=title value\r\n";
        QTest::newRow("lf only") << QByteArray("[Main]\n; paths\nsrc_path=old\n\n[Mine]\n  k = a, \"b\" \n")
                                 << main + "\r\n\r\n[Mine]\r\n  k = a, \"b\" \r\n" + rest;
        QTest::newRow("cr only") << QByteArray("[Main]\r; paths\rsrc_path=old\r\r[Mine]\r  k = a, \"b\" \r")
                                 << main + "\r\n\r\n[Mine]\r\n  k = a, \"b\" \r\n" + rest;
        QTest::newRow("mixed, last line without end")
            << QByteArray("top=\xE9\n[Main]\r\n; paths\rsrc_path=old\n\r\n[Mine]\r  k = a, \"b\" ")
            << "top=\xE9\r\n" + main + "\r\n\r\n[Mine]\r\n  k = a, \"b\" \r\n" + rest;
    }
    void savedLinesEndWithCrLf()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        QVERIFY(save(store));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), after);
    }

    // A save of a file that was just saved changes no byte, also where the first
    // save had to create a section.
    void secondSaveChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("before");
        const QByteArray full = "; scorekeep\n[Main]\nsrc_path=a\n[Logs]\nlogpath0=g\n[Game]\nmin_players=2\n"
                                "[HTML]\nname0=red\n[KILL TABLES]\ncolumn0=#202020\n[TEMPLATES]\nmain_template0=stats\n"
                                "[USER VARS]\ntitle=t\n[Mine]\nk=1";
        for (const auto &[section, keys] : savedKeys) {
            // The section cut out, header and key.
            QByteArray lacking = full;
            const qsizetype from = lacking.indexOf("[" + section + "]");
            lacking.remove(from, lacking.indexOf('[', from + 1) - from);
            QTest::addRow("without %s", section.constData()) << lacking;
        }
        QTest::newRow("without any") << QByteArray("[Mine]\r\nk=1");
        QTest::newRow("empty file") << QByteArray();
    }
    void secondSaveChangesNothing()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        QVERIFY(save(store));
        const QByteArray first = readFileBytes(store.ConfigFilePath());
        for (const auto &[section, keys] : savedKeys)
            QVERIFY2(first.contains("\r\n\r\n[" + section + "]\r\n" + keys[0] + '='), section.constData());
        QVERIFY(save(store));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), first);
    }
};

QTEST_APPLESS_MAIN(TestSaveRules)
#include "tst_save_rules.moc"
