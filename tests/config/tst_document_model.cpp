/*
 * Random INI bytes are put together from small pools of awkward lines, handed to both IniDocument
 * and Model, and run through the same clearings, writes and reads; the two must agree on the bytes
 * and on the answers compared. Model has no index or cache, so its answers depend on nothing but
 * its current lines and encoding. The generators have fixed seeds, so a round that fails will fail
 * again in the next run of the same build, and an added draw shifts all later ones. Any call that
 * changes one side has to be made on the other before the next comparison.
 */
#include "TestFiles.h"

#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// The document against a plain model of the file's rules: a list of lines,
// searched from the top on every call. Generated files and call sequences,
// whole saves among them, must give the same bytes and the same answers.
namespace {

// The text is held without its line end, and the ending is CR LF, LF, CR or empty. An empty ending
// occurs on the last line alone; the writes below keep that true, because two lines would
// otherwise run together in bytes().
struct ModelLine {
    QByteArray text;
    QByteArray ending;
};

// Strips spaces and tabs and nothing else, where QByteArray::trimmed() would also take other white
// space. For " \tk " begin stops at 2 and end at 3, which gives "k"; a text of blanks alone gives
// an empty result.
QByteArray trimmedBlanks(const QByteArray &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

// Folds the ASCII letters only, 'A' (65) to 'a' (97). Bytes above 0x7F stay as they are, so "\xC9"
// and "\xE9" remain two different names.
QByteArray lowered(QByteArray text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

// CR and LF each become one space, so the length stays the same and "a\r\nb" turns into "a  b".
// Without this a written name or value could start a line of its own.
QByteArray spaced(QByteArray text) { return text.replace('\r', ' ').replace('\n', ' '); }

// Byte-level calls work on the lines directly; setText() is the one text-level call and ends in
// setValue() after encoding. Reading and clearing look for headers by different rules, which is
// intended: see findHeader() and clear().
class Model {
public:
    // Splits the bytes so that joining texts and endings again gives the input back. "a\r\r\nb"
    // becomes "a" ended by CR, an empty line ended by CR LF, and "b" with no ending.
    explicit Model(const QByteArray &bytes)
    {
        qsizetype i = 0;
        // The byte order mark is set aside before splitting. Left in the first line, it would
        // stand before a '[' there, and that header would not be recognised.
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            bom = bytes.left(3);
            i = 3;
        }
        QByteArray text;
        for (; i < bytes.size(); ++i) {
            const char c = bytes[i];
            // The pair has to be tested before the lone CR, or each CR LF would give an extra
            // empty line. The bound check covers a CR that is the last byte.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                lines.append(ModelLine{text, "\r\n"});
                text.clear();
                ++i;
            } else if (c == '\r' || c == '\n') {
                lines.append(ModelLine{text, QByteArray(1, c)});
                text.clear();
            } else {
                text += c;
            }
        }
        // What follows the last line end is a line only when it holds something: "a\n" is one
        // line, not two.
        if (!text.isEmpty())
            lines.append(ModelLine{text, {}});
        // One encoding is judged for the whole file, without the mark. It decides how later texts
        // are written; the texts of single lines are judged again in setText().
        encoding = configtext::encodingOf(QByteArrayView(bytes).sliced(bom.size()));
    }

    // As the document writes texts: in the file's encoding, the whole file
    // turned into UTF-8 first when the code page cannot hold a text; then each
    // line that was not UTF-8 already is converted from the code page.
    void setText(const QByteArray &section, const QString &key, const QString &value)
    {
        QByteArray k, v;
        // When the key cannot be encoded, the value is not tried and v stays empty. That is why
        // both are encoded anew after the switch to UTF-8.
        if (!configtext::encode(key, encoding, &k) || !configtext::encode(value, encoding, &v)) {
            // Lines that are UTF-8 already must be left out. "\xC3\xA9" taken as code page bytes
            // would be two characters and would come out as four bytes.
            for (ModelLine &line : lines)
                if (configtext::encodingOf(line.text) != configtext::Encoding::Utf8)
                    line.text = configtext::encode(configtext::decode(line.text, configtext::Encoding::Windows1252));
            // The switch is one-way, and it comes before setValue() looks at the names, so a
            // refused key can still leave the lines converted.
            encoding = configtext::Encoding::Utf8;
            configtext::encode(key, encoding, &k);
            configtext::encode(value, encoding, &v);
        }
        setValue(section, k, v);
    }

    // Nothing is normalised here: line ends change only in the calls that write or clear, so an
    // untouched model returns its input.
    QByteArray bytes() const
    {
        QByteArray out = bom;
        for (const ModelLine &line : lines)
            out += line.text + line.ending;
        return out;
    }

    // Stops at the first section of that name, even when a later one of the same name holds the
    // key. The found flag tells an empty value from a missing key.
    QByteArray value(const QByteArray &section, const QByteArray &key, bool *found) const
    {
        *found = false;
        const qsizetype header = findHeader(section);
        if (header < 0)
            return {};
        const qsizetype at = findKey(header, trimmedBlanks(key));
        if (at < 0)
            return {};
        *found = true;
        const QByteArray &text = lines[at].text;
        // The first '=' splits, so " k = a=b " gives "a=b". findKey() accepts only lines that
        // contain one, so indexOf() cannot return -1 here.
        QByteArray value = trimmedBlanks(text.mid(text.indexOf('=') + 1));
        // One matching pair of quotes is dropped, never two: \"\"a\"\" gives \"a\". The size check
        // keeps a lone quote, whose first and last byte are the same one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }

    // Three outcomes besides refusal: replace the first matching key line, insert a line at the
    // end of the first matching section, or append a new section. Names are trimmed, but the value
    // keeps its outer blanks.
    void setValue(const QByteArray &rawSection, const QByteArray &rawKey, const QByteArray &rawValue)
    {
        const QByteArray section = trimmedBlanks(spaced(rawSection));
        const QByteArray key = trimmedBlanks(spaced(rawKey));
        const QByteArray value = spaced(rawValue);
        // Checked after breaks became spaces and blanks were trimmed, since that is the form that
        // would be written. A ']' in the section name would close the header too early.
        if (section.contains(']') || !IniDocument::keyProblem(key).isEmpty())
            return; // refused
        const qsizetype header = findHeader(section);
        if (header >= 0) {
            const qsizetype at = findKey(header, key);
            if (at >= 0) {
                // The key keeps its spelling from the file, but loses its indent and the blanks
                // before '='. "  Key = old" ended by LF becomes "Key=new" ended by CR LF.
                lines[at] = ModelLine{keyOf(lines[at].text) + "=" + value, "\r\n"};
                return;
            }
            // Walks back over the blank lines at the section's end, so that the new key joins the
            // section and the gap before the next header stays. With "[a]", two blank lines and
            // "[b]", last goes from 2 to 0 and the insert lands at 1.
            qsizetype last = sectionEnd(header) - 1;
            while (last > header && trimmedBlanks(lines[last].text).isEmpty())
                --last;
            // Only the last line of the file can lack its ending. Without one, "x=1" and "k=v"
            // would become the single line "x=1k=v".
            if (lines[last].ending.isEmpty())
                lines[last].ending = "\r\n";
            lines.insert(last + 1, ModelLine{key + "=" + value, "\r\n"});
            return;
        }
        if (!lines.isEmpty() && lines.back().ending.isEmpty())
            lines.back().ending = "\r\n";
        // The two blank lines are added whatever comes before, even in an empty file, which then
        // starts with them.
        lines.append(ModelLine{{}, "\r\n"});
        lines.append(ModelLine{{}, "\r\n"});
        lines.append(ModelLine{"[" + section + "]", "\r\n"});
        lines.append(ModelLine{key + "=" + value, "\r\n"});
    }

    // Without writtenBack every line but the comments goes; with it, only the
    // key lines whose key it accepts.
    void clear(const QByteArray &section, const std::function<bool(QByteArrayView)> &writtenBack = {})
    {
        // Compared with the whole trimmed line, so "[ Main ]" and "[Html]x" do not match here,
        // although findHeader() accepts both. The name itself is not trimmed either.
        const QByteArray header = '[' + section.toUpper() + ']';
        QList<ModelLine> out;
        bool in = false;
        for (const ModelLine &line : std::as_const(lines)) {
            const QByteArray t = trimmedBlanks(line.text);
            // Blank lines go in the entire file, not just in the section. Two are put back before
            // each line that starts with '[', so clearing twice gives the same bytes as clearing
            // once.
            if (t.isEmpty())
                continue;
            bool isHeader = false;
            if (t.startsWith('[')) {
                // Set anew at every line that starts with '[', so repeated sections of the name
                // are all cleared, while any other header, even a bare "[", ends the clearing.
                isHeader = t.toUpper() == header;
                in = isHeader;
                out.append(ModelLine{{}, "\r\n"});
                out.append(ModelLine{{}, "\r\n"});
            }
            // With a predicate, a line that is no key line stays, as does a key the predicate
            // turns down. For "x" isKey() is false and the predicate is not asked.
            const bool goes = writtenBack ? isKey(t) && writtenBack(keyOf(t)) : true;
            // Kept lines hold their text with its indent, but each gets CR LF. One clearing thus
            // changes LF and CR line ends throughout the file.
            if (isHeader || !in || t.startsWith(';') || t.startsWith("//") || !goes)
                out.append(ModelLine{line.text, "\r\n"});
        }
        lines = out;
    }

private:
    static bool headerName(const QByteArray &text, QByteArray *name)
    {
        const QByteArray t = trimmedBlanks(text);
        if (!t.startsWith('['))
            return false;
        // Takes the name up to the first ']' or, when there is none, to the end of the line. "[
        // Main ]x" has close at 7 and gives "Main"; "[abc" has size 4, so three bytes from 1 give
        // "abc".
        const qsizetype close = t.indexOf(']');
        *name = trimmedBlanks(t.mid(1, (close < 0 ? t.size() : close) - 1));
        return true;
    }
    // Returns the key in its own spelling, which setValue() relies on when it replaces a line. An
    // empty result is ambiguous: the line may be a comment, plain text, or a line that starts with
    // '='.
    static QByteArray keyOf(const QByteArray &text)
    {
        const QByteArray t = trimmedBlanks(text);
        if (t.startsWith(';') || !t.contains('='))
            return {};
        return trimmedBlanks(t.left(t.indexOf('=')));
    }
    // Settles what an empty keyOf() leaves open: "=" is a key line with an empty key, so a lookup
    // of the empty key can find it. Lines starting with "//" count here once they hold an '=';
    // clear() keeps them as comments.
    static bool isKey(const QByteArray &text)
    {
        const QByteArray t = trimmedBlanks(text);
        return !t.startsWith(';') && t.contains('=');
    }
    // The first match wins and names are compared without outer blanks or ASCII case. Returns -1
    // when no header fits; lines before the first header belong to no section.
    qsizetype findHeader(const QByteArray &section) const
    {
        const QByteArray wanted = lowered(trimmedBlanks(section));
        QByteArray name;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (headerName(lines[i].text, &name) && lowered(name) == wanted)
                return i;
        return -1;
    }
    // Gives the index just past the section: that of the next header of whatever name, or the
    // number of lines. The argument must be an index that findHeader() returned.
    qsizetype sectionEnd(qsizetype header) const
    {
        QByteArray name;
        for (qsizetype i = header + 1; i < lines.size(); ++i)
            if (headerName(lines[i].text, &name))
                return i;
        return lines.size();
    }
    // Looks between the header and the section's end only and returns the first match or -1. The
    // key is not trimmed here, so callers must do it.
    qsizetype findKey(qsizetype header, const QByteArray &key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (isKey(lines[i].text) && lowered(keyOf(lines[i].text)) == lowered(key))
                return i;
        return -1;
    }

    // Either empty or the three bytes of the mark; bytes() puts it back in front.
    QByteArray bom;
    QList<ModelLine> lines;
    configtext::Encoding encoding = configtext::Encoding::Utf8;
};

// Has to name the sections that ConfigStore::ClearConfigSections() clears, or the comparison right
// after a clearing fails. "Other" is left out and so shows what happens to a section that is not
// cleared.
const QList<QByteArray> owned = {"Main", "Html", "Logs", "Game", "Kill Tables", "Templates", "User Vars"};

// What the save's clearing drops of an owned section.
std::function<bool(QByteArrayView)> savedAgain(const QByteArray &section)
{
    return ConfigStore::sectionClearing(QString::fromLatin1(section)).writtenBack;
}

QByteArray pick(QRandomGenerator &generator, const QList<QByteArray> &from)
{
    // bounded() excludes its upper limit, so the index runs from 0 to size - 1. The list must not
    // be empty.
    return from[generator.bounded(int(from.size()))];
}

QByteArray generatedFile(QRandomGenerator &generator)
{
    // Chosen so that the rules collide: headers the reader finds but the clearing passes over, a
    // bracket inside a value, keys in two cases, and comments that look like keys. The line
    // "\xE9=\xFF" is not valid UTF-8 and gives files in the code page.
    static const QList<QByteArray> pieces = {"[Main]",
                                             "[MAIN] ",
                                             "  [main]",
                                             "[ Main ]",
                                             "[Logs]",
                                             "[Other]",
                                             "[",
                                             "[user vars]",
                                             "[USER VARS]",
                                             "[Html]x",
                                             "[Kill Tables]",
                                             "k=1",
                                             " k = 2 ",
                                             "K=3",
                                             "title=t",
                                             "a=[b]",
                                             "x",
                                             "; c",
                                             "  // c",
                                             "//c",
                                             "/x=1",
                                             ";k=4",
                                             "",
                                             "   ",
                                             "\t",
                                             "var1 = one",
                                             "VAR1=two",
                                             "\tvar2=\"q\"",
                                             "=",
                                             "\xE9=\xFF",
                                             "use_db=1",
                                             " LOGPATH12 = x",
                                             "name3=y",
                                             "[Templates]",
                                             "main_template7=t"};
    // CR LF stands three times among five entries, so it ends about three lines in five and the
    // files come out mixed.
    static const QList<QByteArray> ends = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    // bounded(8) is 0 once in eight draws on average, and only then does the file start with the
    // mark.
    QByteArray file = generator.bounded(8) ? QByteArray() : QByteArray("\xEF\xBB\xBF");
    const int lines = generator.bounded(40);
    for (int i = 0; i < lines; ++i)
        file += pick(generator, pieces) + pick(generator, ends);
    // If no line was drawn after a mark, the cut takes the mark's own last byte, and the two bytes
    // left are ordinary text.
    if (generator.bounded(3) == 0 && !file.isEmpty())
        file.chop(1); // a last line without its line end, or a CR of a CR LF
    return file;
}

// Texts of many lengths, so that every width of the encoding is crossed.
QString generatedText(QRandomGenerator &generator)
{
    // ü, € and the last of the three escapes take two, three and four bytes in UTF-8. The code
    // page holds the first two but not the third, so that part forces setText() to convert the
    // file. Breaks, '=' and '[' lead to replaced or refused keys.
    static const QList<QString> parts = {"a",
                                         "K",
                                         " ",
                                         "\t",
                                         "=",
                                         "\r",
                                         "\n",
                                         "[",
                                         "x y",
                                         QStringLiteral("\u00FC"),
                                         QStringLiteral("\u20AC"),
                                         QStringLiteral("\U0001F3AE"),
                                         configtext::decode("\xFF"),
                                         "var",
                                         "0123456789"};
    QString text;
    // Zero to six parts: the text can be empty, and the longest has 60 characters.
    const int count = generator.bounded(7);
    for (int i = 0; i < count; ++i)
        text += parts[generator.bounded(int(parts.size()))];
    return text;
}

// A generated file, at times followed by a long section, as an uncleared save
// or a second bulk write meets.
QByteArray generatedFileWithLongSection(QRandomGenerator &generator)
{
    QByteArray file = generatedFile(generator);
    if (generator.bounded(3) == 0) {
        // The break in front ends a last line that was cut short. When the generated part already
        // has this section, the long one is a repeat that lookups never reach. A hundred numbers
        // drawn from 300 make repeated keys all but certain.
        file += "\r\n[User Vars]\r\n";
        for (int k = 0; k < 100; ++k)
            file += "var" + QByteArray::number(generator.bounded(300)) + "=old\r\n";
    }
    return file;
}

} // namespace

class TestDocumentModel : public QObject {
    Q_OBJECT

private slots:
    // Clearing the seven sections, then writing every key of a save: new
    // sections, repeated keys in other spellings, sections that the reader
    // finds but the clearing does not ("[ Main ]").
    void wholeSavesMatchTheModel()
    {
        static const QList<QByteArray> sections = {"Main",  "MAIN",   "Logs", "USER VARS", "User Vars",
                                                   "Other", " Main ", "Game", "New One",   "Html"};
        QRandomGenerator generator(11);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("scorekeep.cfg");
        for (int round = 0; round < 400; ++round) {
            const QByteArray file = generatedFileWithLongSection(generator);
            IniDocument document = IniDocument::fromBytes(file);
            Model model(file);
            ConfigStore::ClearConfigSections(document);
            // The document clears its sections in one call, the model one after another, and the
            // bytes must still be the same.
            for (const QByteArray &section : owned)
                model.clear(section, savedAgain(section));
            QCOMPARE(document.toBytes(), model.bytes());
            const int writes = generator.bounded(60);
            for (int i = 0; i < writes; ++i) {
                const QByteArray section = pick(generator, sections);
                // Two draws in three give var0 to var24, so that up to 59 writes meet the same key
                // again and replacing gets tested along with adding.
                QString key = generator.bounded(3) ? QStringLiteral("var%1").arg(generator.bounded(25))
                                                   : generatedText(generator);
                if (generator.bounded(4) == 0)
                    key = key.toUpper();
                const QString value = generatedText(generator);
                document.setText(section, key, value);
                model.setText(section, key, value);
            }
            QCOMPARE(document.toBytes(), model.bytes());
            // All rounds save to one path, so a short file also has to replace a longer one
            // without leaving its tail behind.
            QVERIFY(document.save(path));
            QCOMPARE(readFileBytes(path), model.bytes());
        }
    }

    // Many pairs into one section at once: the bytes of one write per pair, also
    // when the run meets repeated keys, keys that read back otherwise, and writes
    // to other sections before and after.
    void bulkWritesMatchTheModel()
    {
        static const QList<QByteArray> sections = {"USER VARS", "User Vars", " user vars ", "Main", "New One", "a\nb"};
        QRandomGenerator generator(37);
        for (int round = 0; round < 400; ++round) {
            const QByteArray file = generatedFileWithLongSection(generator);
            IniDocument document = IniDocument::fromBytes(file);
            // A second document takes the same pairs one at a time. If it agrees with the model
            // and the first does not, the difference lies in the bulk write.
            IniDocument oneByOne = IniDocument::fromBytes(file);
            Model model(file);
            if (generator.bounded(2)) {
                ConfigStore::ClearConfigSections(document);
                ConfigStore::ClearConfigSections(oneByOne);
                for (const QByteArray &section : owned)
                    model.clear(section, savedAgain(section));
            }
            // Three rounds of writes on the same documents, so each bulk write also meets the
            // lines the earlier ones left.
            for (int part = 0; part < 3; ++part) {
                const QByteArray section = pick(generator, sections);
                if (generator.bounded(2)) {
                    // A single write first, perhaps to another section.
                    const QByteArray other = pick(generator, sections);
                    const QString key = QStringLiteral("var%1").arg(generator.bounded(40));
                    const QString value = generatedText(generator);
                    document.setText(other, key, value);
                    oneByOne.setText(other, key, value);
                    model.setText(other, key, value);
                }
                QList<QPair<QString, QString>> pairs;
                // The count may be 0: a bulk write without pairs must change nothing, not even add
                // its section.
                const int count = generator.bounded(50);
                for (int i = 0; i < count; ++i) {
                    QString key;
                    // One case in eight is free text that may be refused, one is VAR0 to VAR39,
                    // and the other six are var0 to var199. VAR7 and var7 are the same key, so a
                    // run can replace its own lines.
                    switch (generator.bounded(8)) {
                    case 0:
                        key = generatedText(generator);
                        break;
                    case 1:
                        key = QStringLiteral("VAR%1").arg(generator.bounded(40));
                        break;
                    default:
                        key = QStringLiteral("var%1").arg(generator.bounded(200));
                    }
                    pairs.append({key, generatedText(generator)});
                }
                document.setTexts(section, pairs);
                for (const auto &pair : pairs) {
                    oneByOne.setText(section, pair.first, pair.second);
                    model.setText(section, pair.first, pair.second);
                }
                QCOMPARE(document.toBytes(), oneByOne.toBytes());
                QCOMPARE(document.toBytes(), model.bytes());
            }
            if (generator.bounded(2)) {
                // Cleared again after the bulk writes, as the next save does.
                ConfigStore::ClearConfigSections(document);
                for (const QByteArray &section : owned)
                    model.clear(section, savedAgain(section));
                QCOMPARE(document.toBytes(), model.bytes());
            }
            // The document stays usable for reads and further writes.
            bool found = false, modelFound = false;
            QCOMPARE(document.value("USER VARS", "var1", &found), model.value("USER VARS", "var1", &modelFound));
            QCOMPARE(found, modelFound);
            document.setText("User Vars", QStringLiteral("var7"), QStringLiteral("last"));
            // The model may take bytes directly here, because the name and value are ASCII and
            // come out the same in either encoding.
            model.setValue("User Vars", "var7", "last");
            QCOMPARE(document.toBytes(), model.bytes());
        }
    }

    // Keys of every length up to past two words, in mixed case, with the odd
    // byte at every place: a bulk write must find each again under any
    // spelling, for reading and for replacing.
    void bulkKeysOfEveryLengthAreFoundAgain()
    {
        // '=' is refused anywhere in a key, '[' and ';' only at its start, and a break becomes a
        // space. The other characters are accepted, with 'Z' adding a letter that has to fold.
        static const QList<QChar> odd = {u'=', u'\n', u' ', u'[', u';', QChar(0x00FC), u'Z'};
        for (int length = 1; length <= 26; ++length) {
            QList<QPair<QString, QString>> pairs;
            for (int at = 0; at < length; ++at)
                for (const QChar c : odd) {
                    QString key;
                    // Upper and lower case alternate and the letters shift with the place. For
                    // length 3 and place 1 this builds "BcD", which becomes "B=D" with the first
                    // odd character.
                    for (int k = 0; k < length; ++k)
                        key += QChar(k % 2 ? u'a' + (k + at) % 26 : u'A' + (k + at) % 26);
                    key[at] = c;
                    // The value carries the pair's number, so a lookup that hits the wrong key
                    // shows up as a wrong value.
                    pairs.append({key, QStringLiteral("v%1").arg(pairs.size())});
                }
            IniDocument document = IniDocument::fromBytes("[USER VARS]\r\nfirst=1\r\n");
            Model model("[USER VARS]\r\nfirst=1\r\n");
            document.setTexts("USER VARS", pairs);
            for (const auto &pair : pairs)
                model.setText("USER VARS", pair.first, pair.second);
            QCOMPARE(document.toBytes(), model.bytes());
            for (const auto &pair : pairs) {
                // Keys that were refused or had a break replaced are looked up as well; there both
                // sides must agree that nothing is found.
                const QByteArray key = configtext::encode(pair.first);
                bool found = false, modelFound = false;
                QCOMPARE(document.value("User Vars", key.toLower(), &found),
                         model.value("User Vars", key.toLower(), &modelFound));
                QCOMPARE(found, modelFound);
                // QString::toUpper() also turns ü into Ü, which key matching keeps apart. Such a
                // write adds a line where the others replace one.
                document.setText("user vars", pair.first.toUpper(), QStringLiteral("again"));
                model.setText("user vars", pair.first.toUpper(), QStringLiteral("again"));
            }
            QCOMPARE(document.toBytes(), model.bytes());
        }
    }

    // Any mix of reads, writes and clearings, compared after every call.
    void callSequencesMatchTheModel()
    {
        static const QList<QByteArray> sections = {"Main",   "main", "Logs", "USER VARS",  "Other",
                                                   " Main ", "a\nb", "New",  "Kill Tables"};
        static const QList<QByteArray> keys = {"k", "K", " k ", "title", "var1", "VAR1", "var2", "x y", "", "a\rb"};
        static const QList<QByteArray> values = {"", "1", " spaced ", "\"q\"", "'x'", "a=b", "\xE9\xFF", "line\nbreak"};
        QRandomGenerator generator(23);
        for (int round = 0; round < 300; ++round) {
            const QByteArray file = generatedFile(generator);
            IniDocument document = IniDocument::fromBytes(file);
            Model model(file);
            QCOMPARE(document.toBytes(), model.bytes());
            for (int step = 0; step < 30; ++step) {
                const QByteArray section = pick(generator, sections);
                const QByteArray key = pick(generator, keys);
                // In ten draws about three are reads, five writes, one a clearing and one a fresh
                // parse of the bytes.
                const int op = generator.bounded(10);
                if (op < 3) {
                    bool found = false, modelFound = false;
                    const QByteArray value = document.value(section, key, &found);
                    QCOMPARE(value, model.value(section, key, &modelFound));
                    QCOMPARE(found, modelFound);
                } else if (op < 8) {
                    const QByteArray value = pick(generator, values);
                    document.setValue(section, key, value);
                    model.setValue(section, key, value);
                } else if (op < 9) {
                    const QByteArray name = pick(generator, owned);
                    // Cleared without a predicate, so every line of the section but its header and
                    // comments goes. This is the branch ClearConfigSections() is not compared on
                    // above.
                    document.clearSectionKeys(name);
                    model.clear(name);
                } else {
                    // The edited document read afresh from its own bytes holds the same lines.
                    QCOMPARE(IniDocument::fromBytes(document.toBytes()).toBytes(), model.bytes());
                }
                // Runs after reads too: a lookup must leave the bytes as they were.
                QCOMPARE(document.toBytes(), model.bytes());
            }
        }
    }
};

// Runs the tests without creating an application object, which nothing here needs. The moc output
// is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestDocumentModel)
#include "tst_document_model.moc"
