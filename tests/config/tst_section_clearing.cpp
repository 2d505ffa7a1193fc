/*
 * Clears sections of small settings files and compares the result byte for byte. The data-driven
 * slots that clear something give the bytes to an IniDocument in memory, clear it and compare it
 * with a written-out text; oneSection and onlyKeysWrittenAgainGo then repeat the clearing through
 * a ConfigStore on a file in a temporary directory and expect the same bytes. Other slots build
 * their input from the schema's tables or from a seeded generator, so a new row of the table is
 * tested without an edit here. Wherever a section is cleared, the expected text has CR LF line
 * ends and two empty lines in front of each header.
 */
#include "TestFiles.h"

#include "config/ConfigSchema.h"
#include "config/ConfigStore.h"
#include "config/IniDocument.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// The line rules of clearing one section, and the owned sections in turn.
class TestSectionClearing : public QObject {
    Q_OBJECT

    // A key of the section that the save writes again.
    static QByteArray writtenKey(const QString &section)
    {
        // The first row of the table with this section gives the key. The comparison heeds case,
        // so the name must come in the table's own spelling; with any other the loop finds nothing
        // and the fallback is returned.
        for (const schema::Key &row : schema::keys())
            if (row.section == section)
                return row.key.toLatin1();
        // A section without rows gets a made-up key. A test that expects this key to go passes
        // only if the clearing takes every key of that section, as it does in [USER VARS].
        return "any_variable";
    }

private slots:
    // Each row holds a file, the one section to clear and the exact bytes that must be left. The
    // keys that are to go are ones the save writes again, because any other key stays even in a
    // cleared section.
    void oneSection_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("after");

        // The result starts with two empty lines although the input has none: a header gets them
        // even at the top of the file. The empty line at the end of the input is dropped.
        QTest::newRow("keys go, header and comment stay")
            << QByteArray(
                   "[Main]\r\n// paths, relative to the program\r\nsrc_path=1\r\nuse_db=2\r\ntime_format=3\r\n\r\n")
            << QByteArray("Main") << QByteArray("\r\n\r\n[Main]\r\n// paths, relative to the program\r\n");
        QTest::newRow("header case ignored") << QByteArray("[kill tables]\r\nhilite_levels=4\r\n")
                                             << QByteArray("Kill Tables") << QByteArray("\r\n\r\n[kill tables]\r\n");
        QTest::newRow("indented semicolon comment kept with its blanks")
            << QByteArray("[Main]\r\n  ; note\r\nuse_db=1\r\n") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Main]\r\n  ; note\r\n");
        QTest::newRow("header with inner blanks is another section")
            << QByteArray("[ Main ]\r\nk=1\r\n") << QByteArray("Main") << QByteArray("\r\n\r\n[ Main ]\r\nk=1\r\n");
        // Blanks around the brackets do not count when the name is matched, while blanks inside
        // them do, as the row before shows. The header is still written back with its own blanks
        // and case.
        QTest::newRow("indented header matches")
            << QByteArray(" \t[MAIN] \r\nuse_db=1\r\n") << QByteArray("Main") << QByteArray("\r\n\r\n \t[MAIN] \r\n");
        // The layout is renewed even when the section to clear is not in the file. Lines of blanks
        // or tabs count as empty and go. The line top=1 has no header above it, so nothing is put
        // in front of it.
        QTest::newRow("section absent: empty lines go, two before each header")
            << QByteArray("top=1\r\n\r\n[a]\r\nx=1\r\n  \r\n\t\r\n[b]\r\ny=2\r\n") << QByteArray("Main")
            << QByteArray("top=1\r\n\r\n\r\n[a]\r\nx=1\r\n\r\n\r\n[b]\r\ny=2\r\n");
        QTest::newRow("other sections keep commas and quotes")
            << QByteArray("[Other]\r\nk=a, \"b\", 'c'\r\n[Main]\r\ndb_path=1\r\n") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Other]\r\nk=a, \"b\", 'c'\r\n\r\n\r\n[Main]\r\n");
        QTest::newRow("section ends at the next header")
            << QByteArray("[Main]\r\nuse_db=1\r\n[Game]\r\nk=2\r\n") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Main]\r\n\r\n\r\n[Game]\r\nk=2\r\n");
        // The clearing is not over after the first [Main]: [main] behind [Game] switches it on
        // again, so use_db=3 goes as well, while the comment ;c under it stays.
        QTest::newRow("second header of the section starts it again")
            << QByteArray("[Main]\r\nuse_db=1\r\n[Game]\r\nk=2\r\n[main]\r\nuse_db=3\r\n;c\r\n") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Main]\r\n\r\n\r\n[Game]\r\nk=2\r\n\r\n\r\n[main]\r\n;c\r\n");
        QTest::newRow("lines before the first header are outside")
            << QByteArray("k=1\r\n[Main]\r\n") << QByteArray("Main") << QByteArray("k=1\r\n\r\n\r\n[Main]\r\n");
        // A lone CR ends a line too. If it did not, [Main], src_path=1 and ;c would be one line,
        // and neither the header nor the key would be recognised. The last line, use_db=0, goes
        // although it has no line end.
        QTest::newRow("kept lines end with CR LF, their text unchanged")
            << QByteArray("[Other]\nk=1\n[Main]\rsrc_path=1\r;c\r\nuse_db=0") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Other]\r\nk=1\r\n\r\n\r\n[Main]\r\n;c\r\n");
        QTest::newRow("kept last line without line end gets one")
            << QByteArray("[Main]\r\nuse_db=1\r\n[Other]\r\nz=2") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Main]\r\n\r\n\r\n[Other]\r\nz=2\r\n");
        // The mark must stay the first three bytes, so the two empty lines go between it and the
        // header. The header behind it must still be recognised, or use_db=1 would be left.
        QTest::newRow("bom kept in front") << QByteArray("\xEF\xBB\xBF[Main]\r\nuse_db=1\r\n") << QByteArray("Main")
                                           << QByteArray("\xEF\xBB\xBF\r\n\r\n[Main]\r\n");
        // These bytes are not valid UTF-8. Decoding them as such and encoding them again would
        // replace them, so this row fails if the document ever treats its lines as UTF-8 text.
        QTest::newRow("8-bit bytes copied unchanged")
            << QByteArray("[Other]\r\np=\xE9\xFF\x80\r\n") << QByteArray("Main")
            << QByteArray("\r\n\r\n[Other]\r\np=\xE9\xFF\x80\r\n");
    }
    void oneSection()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, after);

        IniDocument document = IniDocument::fromBytes(before);
        // The braces make a list of one clearing. sectionClearing also says which keys of the
        // section go; a bare section name, as used in onePassEqualsOnePerSection, carries no such
        // choice.
        document.clearSectionKeys({ConfigStore::sectionClearing(QString::fromLatin1(section))});
        QCOMPARE(document.toBytes(), after);

        // ClearSectionKeys, one file round trip per section, rewrites the file the same way.
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        QVERIFY(store.ClearSectionKeys(QString::fromLatin1(section)));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), after);
    }

    // The save writes back only its own keys and the numbered keys of its lists:
    // their lines go, whatever their number or spelling; any other line of an
    // owned section stays where it stands.
    void onlyKeysWrittenAgainGo_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // USE_DB goes despite its case, and both src_path lines go, the second with blanks in
        // front and around the equals sign. The note has no equals sign, so it is no key of the
        // save and stays.
        QTest::newRow("Main") << QByteArray(
            "[Main]\r\nnew_engine_option=5\r\nUSE_DB=1\r\na note without a semicolon\r\n"
            "src_path=a\r\n src_path = b\r\n// c\r\n")
                              << QByteArray(
                                     "\r\n\r\n[Main]\r\nnew_engine_option=5\r\na note without a semicolon\r\n// c\r\n");
        // logpath7 goes although the count is 2, since the number is not compared with the count.
        // What follows the stem must be a number: logpath has none and logpathA has a letter, so
        // both stay.
        QTest::newRow("Logs, two logs") << QByteArray("[Logs]\r\nnumber_of_logs=2\r\nlogpath0=a\r\nlogpath1=b\r\n"
                                                      "logtype1=1000\r\nlogpath7=old.log\r\nLOGTYPE7 =1000\r\n"
                                                      "log_rotation=daily\r\nlogpath=x\r\nlogpathA=y\r\n")
                                        << QByteArray(
                                               "\r\n\r\n[Logs]\r\nlog_rotation=daily\r\nlogpath=x\r\nlogpathA=y\r\n");
        // The whole key has to match, not just its beginning, so min_players_bots stays.
        QTest::newRow("Game") << QByteArray("[game]\r\nmin_players=2\r\nMin_Players=3\r\nmin_players_bots=1\r\n")
                              << QByteArray("\r\n\r\n[game]\r\nmin_players_bots=1\r\n");
        // name12 lies past the name0 to name9 of the table and still goes, because any number
        // after the stem counts. In name_font no number follows, so it stays.
        QTest::newRow("Html") << QByteArray("[HTML]\r\nname12=#123456\r\nname3=red\r\nNAME0=blue\r\ntheme=dark\r\n"
                                            "name_font=arial\r\nbg_image=x.png\r\n")
                              << QByteArray("\r\n\r\n[HTML]\r\ntheme=dark\r\nname_font=arial\r\n");
        QTest::newRow("Kill Tables") << QByteArray("[Kill Tables]\r\nhilite_level9=1\r\nhilite_color9=#fff\r\n"
                                                   "column3=#000\r\nhilite_levels=2\r\nhilite_fade=1\r\n")
                                     << QByteArray("\r\n\r\n[Kill Tables]\r\nhilite_fade=1\r\n");
        QTest::newRow("Templates") << QByteArray("[TEMPLATES]\r\nmain_template20=x\r\nmap_template0=m\r\n"
                                                 "game_template3=g\r\nplayer_template=p\r\nextra_template=e\r\n")
                                   << QByteArray("\r\n\r\n[TEMPLATES]\r\nextra_template=e\r\n");
        // The names in this section are the user's own, so there is no list of keys to match. Even
        // a line without an equals sign goes, which would stay in [Main].
        QTest::newRow("user variables: all but comments")
            << QByteArray("[USER VARS]\r\ntitle=t\r\nnote without equals\r\n; c\r\n")
            << QByteArray("\r\n\r\n[USER VARS]\r\n; c\r\n");
        QTest::newRow("another section keeps the same keys")
            << QByteArray("[Mine]\r\nsrc_path=1\r\nlogpath7=x\r\n")
            << QByteArray("\r\n\r\n[Mine]\r\nsrc_path=1\r\nlogpath7=x\r\n");
    }
    void onlyKeysWrittenAgainGo()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        IniDocument document = IniDocument::fromBytes(before);
        ConfigStore::ClearConfigSections(document);
        QCOMPARE(document.toBytes(), after);

        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        QVERIFY(store.ClearConfigSections());
        QCOMPARE(readFileBytes(store.ConfigFilePath()), after);
    }

    // Keys written after the clearing land under their old headers.
    void writesAfterClearingLandUnderOldHeaders()
    {
        // The old header is spelled [main] and the write asks for Main: the lookup ignores case,
        // so no second section appears. The new src_path comes after the kept comment. [Logs] is
        // not in the file, so it is added at the end with its two empty lines.
        IniDocument document = IniDocument::fromBytes("[Other]\r\nq=1\r\n[main]\r\n; c\r\nuse_db=1\r\nsrc_path=0\r\n");
        ConfigStore::ClearConfigSections(document);
        document.setValue("Main", "src_path", "1");
        document.setValue("Logs", "number_of_logs", "0");
        QCOMPARE(document.toBytes(), QByteArray("\r\n\r\n[Other]\r\nq=1\r\n\r\n\r\n[main]\r\n; "
                                                "c\r\nsrc_path=1\r\n\r\n\r\n[Logs]\r\nnumber_of_logs=0\r\n"));
    }

    // One key the save writes again in every owned section, under headers in
    // another case: the keys go, the headers stay, one event a section.
    void allOwnedSections()
    {
        QByteArray before;
        QByteArray after;
        for (qsizetype i = 0; i < schema::clearOrder().size(); ++i) {
            const QString &section = schema::clearOrder()[i];
            // Headers alternate: lower case for sections 0, 2, 4 and so on, upper case for the
            // others. writtenKey gets the name unchanged, since it compares with case.
            const QByteArray header = '[' + (i % 2 ? section.toUpper() : section.toLower()).toLatin1() + "]\r\n";
            before += header + writtenKey(section) + "=1\r\n";
            after += "\r\n\r\n" + header;
        }
        // A foreign section behind the last owned one shows that the clearing stops at its header.
        before += "[Mine]\r\nh=8\r\n";
        after += "\r\n\r\n[Mine]\r\nh=8\r\n";
        IniDocument document = IniDocument::fromBytes(before);
        int events = 0;
        ConfigStore::ClearConfigSections(document, [&] { ++events; });
        QCOMPARE(document.toBytes(), after);
        QCOMPARE(events, schema::clearOrder().size());

        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        // Both runs count with the same variable. Without the reset the second count would include
        // the first.
        events = 0;
        QVERIFY(store.ClearConfigSections(nullptr, [&] { ++events; }));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), after);
        QCOMPARE(events, schema::clearOrder().size());
    }

    // Whatever section a setting is written to, the clearing before a save takes
    // its stale lines: a list's entries past its end, an old value.
    void everySettingsStaleLinesGo_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // The rows come from the table, one for each line that could be left over from an earlier
        // save.
        for (const schema::Key &row : schema::keys()) {
            if (row.element > 0)
                continue; // name1..name9: as name0
            QStringList stale;
            // A list gives its own key and an entry numbered 99, far past any real count here; a
            // stem logpath gives logpath99. A list with a paired stem gives a second entry with
            // the same number.
            if (row.form == schema::Form::List) {
                stale << row.key << row.entryStem + "99";
                if (!row.pairedStem.isEmpty())
                    stale << row.pairedStem + "99";
            } else {
                // A setting that is one of a numbered group is tried by its stem and 99 instead of
                // its own key, which also covers numbers the table has no row for.
                stale << (row.numberedStem.isEmpty() ? row.key : row.numberedStem + "99");
            }
            for (const QString &key : stale)
                QTest::newRow(qPrintable(row.section + ' ' + key)) << row.section << key;
        }
    }
    void everySettingsStaleLinesGo()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        const QByteArray header = '[' + section.toLatin1() + "]\r\n";
        IniDocument document = IniDocument::fromBytes(header + key.toLatin1() + "=stale\r\n");
        ConfigStore::ClearConfigSections(document);
        QCOMPARE(document.toBytes(), "\r\n\r\n" + header);
    }

    // Clearing several sections in one pass gives what clearing them one after
    // another gives, whatever the file holds.
    void onePassEqualsOnePerSection()
    {
        // The pieces mix owned headers with lines that only resemble them, such as an unclosed
        // bracket, a header with text behind it and a value in brackets, and written keys with
        // unknown ones.
        const QList<QByteArray> pieces = {"[Main]",   "[MAIN] ",      "  [main]", "[ Main ]", "[Logs]",      "[Other]",
                                          "[",        "k=1",          " k = 2 ",  "; c",      "  // c",      "",
                                          "   ",      "\t",           "x",        "[Html]x",  "[user vars]", "a=[b]",
                                          "use_db=1", "LOGPATH7 = x", "name12=y"};
        // A lone CR followed by an empty piece with a lone LF forms one CR LF, so a file may hold
        // fewer lines than were drawn.
        const QList<QByteArray> ends = {"\r\n", "\n", "\r"};
        QList<QByteArray> owned;
        for (const QString &section : schema::clearOrder())
            owned << section.toLatin1();
        // The fixed seed gives the same 300 files in every run, so a failing round can be
        // repeated.
        QRandomGenerator generator(5);
        for (int round = 0; round < 300; ++round) {
            QByteArray file;
            // bounded(30) yields 0 to 29; with 0 the file is empty.
            const int lines = generator.bounded(30);
            for (int i = 0; i < lines; ++i)
                file += pieces[generator.bounded(int(pieces.size()))] + ends[generator.bounded(int(ends.size()))];
            // About half of the files lose their last byte. That removes a lone CR or LF, or turns
            // a final CR LF into a lone CR. An empty file stays empty.
            if (generator.bounded(2))
                file.chop(1);
            IniDocument together = IniDocument::fromBytes(file);
            together.clearSectionKeys(owned);
            QByteArray sequential = file;
            // Each turn reads the bytes the turn before wrote. The two results agree only if
            // clearing an already laid-out file adds no further empty lines.
            for (const QByteArray &section : owned) {
                IniDocument one = IniDocument::fromBytes(sequential);
                one.clearSectionKeys(section);
                sequential = one.toBytes();
            }
            QCOMPARE(together.toBytes(), sequential);

            // The same with the save's clearing, which keeps the keys it does not write.
            IniDocument saved = IniDocument::fromBytes(file);
            ConfigStore::ClearConfigSections(saved);
            sequential = file;
            for (const QByteArray &section : owned) {
                IniDocument one = IniDocument::fromBytes(sequential);
                one.clearSectionKeys({ConfigStore::sectionClearing(QString::fromLatin1(section))});
                sequential = one.toBytes();
            }
            QCOMPARE(saved.toBytes(), sequential);
        }
    }

    // Clearing no section leaves every byte, line ends and empty lines included.
    void clearingNoSectionChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("mixed ends, empty lines") << QByteArray("top\n\n[Main]\rk=1\r\n\r\n  \n[Other]\nx=2");
        QTest::newRow("bom, header first") << QByteArray("\xEF\xBB\xBF[Main]\nk=1\n");
    }
    void clearingNoSectionChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        IniDocument document = IniDocument::fromBytes(bytes);
        // With nothing to clear, even the layout must not be touched: no CR LF conversion and no
        // empty lines before a header, unlike a clearing whose section is merely absent.
        document.clearSectionKeys(QList<QByteArray>{});
        QCOMPARE(document.toBytes(), bytes);
        // The empty clearing must also keep a change made to the document since it was read.
        document.setValue("Main", "k", "2");
        document.clearSectionKeys(QList<QByteArray>{});
        QCOMPARE(document.value("Main", "k"), QByteArray("2"));
    }

    // A file dialog may have moved the current directory: the program directory's
    // file is the one rewritten.
    void currentDirectoryIsNotUsed()
    {
        QTemporaryDir program, elsewhere;
        const ConfigStore store(program.path());
        // Both directories hold a file of the same name with different values, so the bytes tell
        // which one was rewritten.
        QVERIFY(writeFileBytes(store.ConfigFilePath(), "[Main]\r\nuse_db=1\r\n"));
        QVERIFY(writeFileBytes(QDir(elsewhere.path()).filePath("scorekeep.cfg"), "[Main]\r\nuse_db=2\r\n"));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        // The result is kept and checked only after the directory is set back. The current
        // directory belongs to the whole process, and a failing QVERIFY leaves the slot at once,
        // so later tests would otherwise run in a deleted folder.
        const bool ok = store.ClearSectionKeys("Main");
        QDir::setCurrent(previous);
        QVERIFY(ok);
        QCOMPARE(readFileBytes(store.ConfigFilePath()), QByteArray("\r\n\r\n[Main]\r\n"));
        QCOMPARE(readFileBytes(QDir(elsewhere.path()).filePath("scorekeep.cfg")), QByteArray("[Main]\r\nuse_db=2\r\n"));
        // Replacing the file must leave no temporary file beside it.
        QCOMPARE(QDir(program.path()).entryList(QDir::Files), QStringList{"scorekeep.cfg"});
    }
};

// No application object is created; the slots run without an event loop.
QTEST_APPLESS_MAIN(TestSectionClearing)
#include "tst_section_clearing.moc"
