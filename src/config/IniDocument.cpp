/*
 * Keeps an INI text as blocks of lines, so that values can be read and changed while untouched
 * lines keep their bytes, comments and line ends. Parsing puts whatever precedes the first header
 * into block 0 and starts a new block at each header; lines are views into the loaded bytes or
 * into texts the document keeps. Lookups go from a folded section name to the first block of that
 * name, then through that block's key index, which is built when first needed. Setters check the
 * names, make a "key=value" line and replace or insert it, keeping the index in step or dropping
 * it. Text that the code page cannot hold turns the whole document into UTF-8, which rebuilds
 * every block.
 */
#include "config/IniDocument.h"

#include "config/ConfigText.h"
#include "files/ReplaceFile.h"
#include "files/WholeRead.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Held apart from the lines: left in front of the first one, it would hide a "[" there, and that
// header would not be recognised.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

QByteArrayView trimmed(QByteArrayView text) { return configtext::trimmedBlanks(text); }

// An explicit ASCII range, so the result depends neither on the locale nor on the encoding of
// bytes from 0x80 up.
bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Names compare in this form: ASCII letters in lower case, every other byte as it is.
char folded(char c) { return isCapital(c) ? char(c - 'A' + 'a') : c; }

QByteArray fold(QByteArrayView name)
{
    QByteArray bytes(name.size(), Qt::Uninitialized);
    std::transform(name.begin(), name.end(), bytes.begin(), folded);
    return bytes;
}

bool hasCapitals(QByteArrayView name)
{
    for (char c : name)
        if (isCapital(c))
            return true;
    return false;
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool hasHighBytes(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

// Qt ignores case for ASCII letters only here, which agrees with folded(); a comparison that also
// folded accented letters would match names the indexes keep apart.
bool sameName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name of a header line, or false for any other line.
bool headerName(QByteArrayView line, QByteArrayView *name)
{
    const QByteArrayView t = trimmed(line);
    // The name ends at the first "]" and what follows is ignored: "[ Foo ] x" gives "Foo". Without
    // a "]" the rest of the line is the name, so "[Foo" gives "Foo" as well.
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = trimmed(t.sliced(1, (close < 0 ? t.size() : close) - 1));
    return true;
}

// The key of a key line, or false for a comment or a line without "=". Header
// lines are not asked.
bool keyName(QByteArrayView line, QByteArrayView *key)
{
    const QByteArrayView t = trimmed(line);
    const qsizetype eq = t.indexOf('=');
    // Only ";" rules a line out here. A line such as "//a=1" counts as a key line named "//a",
    // whereas isComment() takes it for a comment, so the two tests cannot stand in for each other.
    if (t.startsWith(';') || eq < 0)
        return false;
    *key = trimmed(t.first(eq));
    return true;
}

// The value of a key line, viewing the line.
QByteArrayView valueOf(QByteArrayView line)
{
    // The line must hold a "=", and the first one splits it: "a=b=c" has the value "b=c". One pair
    // of equal quotes is taken off after trimming, so blanks inside the quotes stay; a single
    // quote sign alone is shorter than two bytes and stays too.
    QByteArrayView value = trimmed(line.sliced(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

QByteArray lineValue(QByteArrayView line) { return valueOf(line).toByteArray(); }

// Looked at for every line of a save: the characters one by one, not a search.
bool isComment(QByteArrayView trimmedLine)
{
    return trimmedLine.startsWith(';') || (trimmedLine.size() >= 2 && trimmedLine[0] == '/' && trimmedLine[1] == '/');
}

bool hasLineBreak(QByteArrayView text)
{
    for (char c : text)
        if (isLineBreak(c))
            return true;
    return false;
}

// A text must never split into lines of its own.
QByteArray withoutLineBreaks(QByteArrayView text) { return text.toByteArray().replace('\r', ' ').replace('\n', ' '); }

QByteArrayView endBytes(int end)
{
    // Indexed by the numeric value of End, so this order and that of the enumerators must change
    // together.
    static const QByteArrayView ends[] = {"\r\n", "\n", "\r", ""};
    return ends[end];
}

} // namespace

// Block 0 must always exist: parsing adds lines to the last block before any header has been seen,
// and the section index starts at block 1.
IniDocument::IniDocument() { m_blocks.emplace_back(); }

// Unless the document is changed, toBytes() gives back exactly the bytes passed in, mixed line
// ends included. A final line break does not make an extra empty line.
IniDocument IniDocument::fromBytes(const QByteArray &bytes, Indexing indexing)
{
    IniDocument document;
    document.m_bytes = bytes;
    // The lines are to view the document's own copy, which lives as long as they do, and not the
    // caller's array.
    QByteArrayView rest = document.m_bytes;
    if (rest.startsWith(Bom)) {
        document.m_bom = Bom;
        rest = rest.sliced(Bom.size());
    }
    document.m_encoding = configtext::encodingOf(rest);
    // The line ends are found with the C library's search, many bytes at a time.
    const auto add = [&document](QByteArrayView text, End end) {
        QByteArrayView name;
        if (headerName(text, &name)) {
            Block block;
            block.isSection = true;
            block.foldedName = fold(name);
            document.m_blocks.push_back(std::move(block));
        }
        document.m_blocks.back().lines.push_back(Line{text, end});
    };
    for (qsizetype pos = 0, size = rest.size(); pos < size;) {
        const qsizetype lf = rest.indexOf('\n', pos);
        // A "\r" is looked for only before the next "\n". In "a\r\nb\rc" the first round finds
        // "\r" at 1 and "\n" at 2, a pair, and goes on at 3; the second finds a lone "\r" at 4;
        // "c" is left without an end.
        const qsizetype cr = rest.first(lf < 0 ? size : lf).indexOf('\r', pos);
        if (cr >= 0) {
            const bool crLf = cr + 1 == lf;
            add(rest.sliced(pos, cr - pos), crLf ? End::CrLf : End::Cr);
            pos = cr + (crLf ? 2 : 1);
        } else if (lf >= 0) {
            add(rest.sliced(pos, lf - pos), End::Lf);
            pos = lf + 1;
        } else {
            add(rest.sliced(pos), End::None);
            break;
        }
    }
    document.indexSections();
    // The first lookup would otherwise pay for it, in the middle of a load.
    if (indexing == Indexing::AtParse)
        for (const Block &block : document.m_blocks)
            document.indexKeys(block);
    return document;
}

// Block numbers are stored, so this index holds only while blocks are neither removed nor
// reordered; the edits here only append blocks. Block 0 has no name and is left out, which is why
// findBlock() never returns 0.
void IniDocument::indexSections()
{
    m_sections.clear();
    for (qsizetype b = qsizetype(m_blocks.size()) - 1; b >= 1; --b)
        m_sections.insert(m_blocks[b].foldedName, b); // from the end, so the first of a name stays
}

// Gives a made text the lifetime of the document, so that lines and index keys may view it.
// Nothing is released when a line is replaced or removed, because an index may still view the old
// bytes. Lookups that are const reach this through indexKeys(), so reading a block for the first
// time changes the document's state.
QByteArrayView IniDocument::keep(QByteArray text) const
{
    // A QByteArray's bytes stay where they are when the vector moves it.
    m_kept.push_back(std::move(text));
    return m_kept.back();
}

QByteArray IniDocument::toBytes() const
{
    // The size is summed first so that the copying below fills one allocation exactly; both loops
    // must count the same pieces.
    qsizetype size = m_bom.size();
    for (const Block &block : m_blocks)
        for (const Line &line : block.lines)
            size += line.text.size() + endBytes(int(line.end)).size();
    QByteArray out(size, Qt::Uninitialized);
    char *at = std::copy(m_bom.begin(), m_bom.end(), out.data());
    for (const Block &block : m_blocks)
        for (const Line &line : block.lines) {
            at = std::copy(line.text.begin(), line.text.end(), at);
            const QByteArrayView end = endBytes(int(line.end));
            at = std::copy(end.begin(), end.end(), at);
        }
    return out;
}

// A missing file is a success and gives an empty document. On any other failure the document keeps
// what it held before.
bool IniDocument::load(const QString &path, QString *error)
{
    QByteArray bytes;
    switch (files::readWhole(path, files::LargestFile, &bytes, error)) {
    case files::Read::Missing:
        *this = IniDocument();
        return true;
    case files::Read::Ok:
        *this = fromBytes(bytes);
        return true;
    case files::Read::NotRegular:
    case files::Read::TooLarge:
    case files::Read::Failed:
        break;
    }
    return false;
}

bool IniDocument::save(const QString &path, QString *error, bool *inPlace) const
{
    const files::Result result = files::replaceFile(path, toBytes(), nullptr, error);
    if (inPlace)
        *inPlace = result == files::Result::WrittenInPlace;
    // Writing in place counts as saved; a caller that cares about the difference asks for it
    // through inPlace, which is set to false on failure too.
    return result == files::Result::Replaced || result == files::Result::WrittenInPlace;
}

qsizetype IniDocument::findBlock(QByteArrayView section) const
{
    // Asked for every key a save writes: the folded name is made on the stack.
    const QByteArrayView name = trimmed(section);
    QVarLengthArray<char, 64> lower(name.size());
    std::transform(name.begin(), name.end(), lower.begin(), folded);
    // The raw array borrows the stack buffer without copying, which is enough for a lookup; it
    // must not be stored as a key in the index.
    return m_sections.value(QByteArray::fromRawData(lower.data(), lower.size()), -1);
}

// Gives the name in the form the index uses. A name without capitals is viewed inside its line and
// costs no copy; "Name" needs a kept "name", since the index stores views only.
bool IniDocument::indexName(QByteArrayView line, QByteArrayView *name) const
{
    if (!keyName(line, name))
        return false;
    if (hasCapitals(*name))
        *name = keep(name->toByteArray().toLower());
    return true;
}

// Maps each folded key to its line number in the block. Anything that shifts lines which hold keys
// must update these numbers or clear indexed, or lookups would return the wrong line.
void IniDocument::indexKeys(const Block &block) const
{
    block.keys.clear();
    block.keys.reserve(qsizetype(block.lines.size()));
    QByteArrayView name;
    // From the end, so that the first key line of a name stays.
    for (qsizetype i = qsizetype(block.lines.size()) - 1; i >= (block.isSection ? 1 : 0); --i)
        if (indexName(block.lines[i].text, &name))
            block.keys.insert(name, i);
    block.indexed = true;
}

// The key must be trimmed already. The folded copy can be a temporary, as it serves only for the
// comparison.
qsizetype IniDocument::findKey(const Block &block, QByteArrayView key) const
{
    if (!block.indexed)
        indexKeys(block);
    if (!hasCapitals(key))
        return block.keys.value(key, -1);
    return block.keys.value(fold(key), -1);
}

// The pointer is into the block's vector of lines, so it holds only until the next change of the
// document.
const IniDocument::Line *IniDocument::keyLine(QByteArrayView section, QByteArrayView key) const
{
    const qsizetype b = findBlock(section);
    if (b < 0)
        return nullptr;
    const Block &block = m_blocks[b];
    const qsizetype at = findKey(block, trimmed(key));
    return at < 0 ? nullptr : &block.lines[at];
}

QByteArray IniDocument::value(QByteArrayView section, QByteArrayView key, bool *found) const
{
    const Line *line = keyLine(section, key);
    if (found)
        *found = line != nullptr;
    return line ? lineValue(line->text) : QByteArray();
}

// The caller supplies the storage in spaced because section may view it afterwards; it has to
// outlive the use of section. A "]" is refused since "a]b" would be written as "[a]b]" and read
// back as "a".
bool IniDocument::checkedSection(QByteArrayView *section, QByteArray *spaced, QString *error) const
{
    if (hasLineBreak(*section))
        *section = *spaced = withoutLineBreaks(*section);
    *section = trimmed(*section);
    if (!section->contains(']'))
        return true;
    if (error)
        *error = QStringLiteral("The section name \"%1\" holds \"]\".").arg(decoded(*section));
    return false;
}

// Appends the line to what the buffer already holds, so that setTexts() can gather many in one.
// The key is checked before the buffer grows: a refused key leaves it as it was. Line breaks in
// the value become spaces, one for one, so the size computed beforehand stays right.
bool IniDocument::keyLineOf(QByteArrayView key, QByteArrayView value, QByteArray *line, qsizetype *keySize,
                            QString *error)
{
    QByteArray spacedKey;
    if (hasLineBreak(key))
        key = spacedKey = withoutLineBreaks(key);
    key = trimmed(key);
    const QString keyRefused = keyProblem(key);
    if (!keyRefused.isEmpty()) {
        if (error)
            *error = keyRefused;
        return false;
    }
    const qsizetype start = line->size();
    line->resize(start + key.size() + 1 + value.size());
    char *end = std::copy(key.begin(), key.end(), line->data() + start);
    *end++ = '=';
    std::replace_copy_if(
        value.begin(), value.end(), end, [](char c) { return isLineBreak(c); }, ' ');
    *keySize = key.size();
    return true;
}

// The file's spelling of the key wins and only the part from "=" on is new: setting "name" to 2
// over "Name = 1" gives "Name=2". The line then ends in CRLF, whatever it ended in before.
void IniDocument::replaceValue(Line &existing, QByteArrayView line, qsizetype keySize) const
{
    QByteArrayView spelled;
    keyName(existing.text, &spelled);
    // The index may view the old line, which stays kept.
    existing = Line{keep(spelled.toByteArray().append(line.sliced(keySize))), End::CrLf};
}

bool IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value, QString *error)
{
    QByteArray spacedSection, line;
    qsizetype keySize = 0;
    if (!checkedSection(&section, &spacedSection, error) || !keyLineOf(key, value, &line, &keySize, error))
        return false;
    const qsizetype b = findBlock(section);
    if (b < 0) {
        appendSection(section, keep(std::move(line)));
        return true;
    }
    Block &block = m_blocks[b];
    // Looked up by the key as it stands in the made line, trimmed and without line breaks, and not
    // by the argument.
    const qsizetype at = findKey(block, QByteArrayView(line).first(keySize));
    if (at < 0) {
        insertLine(b, keep(std::move(line)));
        return true;
    }
    replaceValue(block.lines[at], line, keySize);
    return true;
}

bool IniDocument::setText(QByteArrayView section, QStringView key, QStringView value, QString *error)
{
    const configtext::Encoding before = m_encoding;
    QByteArray keyBytes, valueBytes;
    encodeInto(key, &keyBytes);
    encodeInto(value, &valueBytes);
    // The value may have turned the document into UTF-8 after the key was made. A key "é" would
    // then still be the single byte E9 and has to become C3 A9 to match the converted lines.
    if (m_encoding != before) { // the key was encoded before the change
        encodeInto(key, &keyBytes);
        encodeInto(value, &valueBytes);
    }
    return setValue(section, keyBytes, valueBytes, error);
}

QString IniDocument::text(QByteArrayView section, QStringView key, bool *found) const
{
    QByteArray bytes;
    // A key the document's encoding cannot express cannot be in it, so it is reported as not
    // found; reading never converts the document.
    const Line *line = configtext::encode(key, m_encoding, &bytes) ? keyLine(section, bytes) : nullptr;
    if (found)
        *found = line != nullptr;
    if (!line)
        return {};
    return configtext::decode(valueOf(line->text), configtext::lineEncoding(line->text, m_encoding));
}

QList<QPair<QString, QString>> IniDocument::keyTexts(QByteArrayView section) const
{
    QList<QPair<QString, QString>> texts;
    // Compared with the whole trimmed header line, so "[ Foo ]" or "[Foo] x" does not match here,
    // though findBlock() finds both under "Foo". All blocks with a matching header are listed, not
    // just the first.
    const QByteArray pattern = '[' + section.toByteArray() + ']';
    // The section the values are read from, found once for all names.
    const qsizetype read = findBlock(section);
    for (const Block &block : m_blocks) {
        if (!block.isSection || !sameName(trimmed(block.lines[0].text), pattern))
            continue;
        for (size_t i = 1; i < block.lines.size(); ++i) {
            const QByteArrayView line = block.lines[i].text;
            const QByteArrayView t = trimmed(line);
            const qsizetype eq = t.indexOf('=');
            if (isComment(t) || eq < 0)
                continue;
            // Repeated keys are listed once per line, each with the value that counts: "x=1"
            // followed by "x=2" gives x with 1 twice.
            const QByteArrayView name = trimmed(t.first(eq));
            // Under a repeated header the name may be missing from the first
            // section of that name, the one read: then its value reads empty.
            const qsizetype at = read < 0 ? -1 : findKey(m_blocks[read], name);
            const Line *first = at < 0 ? nullptr : &m_blocks[read].lines[at];
            texts.append(
                {configtext::decode(name, configtext::lineEncoding(line, m_encoding)),
                 first ? configtext::decode(valueOf(first->text), configtext::lineEncoding(first->text, m_encoding))
                       : QString()});
        }
    }
    return texts;
}

// Returns the text in the encoding the document has afterwards, which may have changed. When it
// converts, the blocks and kept texts are replaced, so line pointers, views and block numbers
// taken before must not be used again.
QByteArray IniDocument::encodedText(QStringView text)
{
    QByteArray bytes;
    QString unheld;
    if (configtext::encode(text, m_encoding, &bytes, &unheld)) {
        // High bytes that form valid UTF-8 are the trouble: "Ã©" in Windows-1252 is C3 A9, which
        // is also "é" in UTF-8. Plain ASCII reads the same either way and needs no conversion.
        if (m_encoding == configtext::Encoding::Utf8 || configtext::encodingOf(bytes) != configtext::Encoding::Utf8
            || !hasHighBytes(bytes))
            return bytes;
        // These code-page bytes would read back as other, UTF-8, characters.
        unheld = text.toString();
    }
    // Line by line, each from the encoding it was read in; line breaks are
    // copied as they stand, so no line's end changes.
    QByteArray converted = m_bom;
    const QByteArray old = toBytes();
    QByteArrayView rest = QByteArrayView(old).sliced(m_bom.size());
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && !isLineBreak(rest[end]))
            ++end;
        const QByteArrayView line = rest.first(end);
        if (configtext::encodingOf(line) == configtext::Encoding::Utf8)
            converted += line;
        else
            converted += configtext::encode(configtext::decode(line, configtext::Encoding::Windows1252));
        if (end < rest.size())
            converted += rest[end++];
        rest = rest.sliced(end);
    }
    *this = fromBytes(converted);
    // Set after the assignment, which replaces every member; the cause on the next line would be
    // lost as well if it were set earlier.
    m_encoding = configtext::Encoding::Utf8;
    m_utf8Cause = unheld;
    return configtext::encode(text);
}

// May convert the document as encodedText() does, as soon as one character is not ASCII. The ASCII
// bytes written up to there are thrown away, since the whole text is encoded anew.
void IniDocument::encodeInto(QStringView text, QByteArray *bytes)
{
    // Plain ASCII is the same bytes in either encoding.
    bytes->resize(text.size());
    char *out = bytes->data();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            *bytes = encodedText(text);
            return;
        }
        *out++ = char(c.unicode());
    }
}

// A refused key does not stop the others: the remaining pairs are still written, and the result is
// false with the reason of the first refusal. A refused section name writes no line at all.
bool IniDocument::setTexts(QByteArrayView section, const QList<QPair<QString, QString>> &pairs, QString *error)
{
    if (pairs.isEmpty())
        return true;
    // A text that the code page cannot hold turns the document into UTF-8: that
    // is settled before the first line is made, so every line is in the encoding
    // the document ends in. A UTF-8 document stays so.
    if (m_encoding != configtext::Encoding::Utf8)
        for (const QPair<QString, QString> &pair : pairs) {
            // Called for its effect on the encoding; the bytes are made again below, once the
            // encoding is settled.
            if (!isAscii(pair.first))
                encodedText(pair.first);
            if (!isAscii(pair.second))
                encodedText(pair.second);
        }

    QByteArray spacedSection;
    if (!checkedSection(&section, &spacedSection, error))
        return false;
    bool ok = true;
    QString reason;
    // Every line first, one after the other in one buffer that the document
    // keeps; a line's view is taken once the buffer no longer grows.
    struct Made {
        // Offsets and not views, because the estimate counts UTF-16 units and encoded text can be
        // longer, so the buffer may still move.
        qsizetype start, size, keySize;
    };
    std::vector<Made> made;
    made.reserve(size_t(pairs.size()));
    QByteArray text, key, value;
    qsizetype estimate = 0;
    for (const QPair<QString, QString> &pair : pairs)
        estimate += pair.first.size() + 1 + pair.second.size();
    text.reserve(estimate);
    for (const QPair<QString, QString> &pair : pairs) {
        encodeInto(pair.first, &key);
        encodeInto(pair.second, &value);
        const qsizetype start = text.size();
        qsizetype keySize = 0;
        // After the first failure no reason is asked for, which keeps the first one from being
        // overwritten.
        if (keyLineOf(key, value, &text, &keySize, ok ? &reason : nullptr))
            made.push_back({start, text.size() - start, keySize});
        else
            ok = false;
    }
    const QByteArrayView lines = keep(std::move(text));

    // The new lines go in together after the section's last non-empty line, and
    // the index takes them as they come.
    qsizetype b = findBlock(section);
    size_t first = 0;
    if (b < 0 && !made.empty()) {
        // A section that does not exist yet is made with its first line; the loop below then
        // starts at the second and treats the section like any other.
        appendSection(section, lines.sliced(made[0].start, made[0].size));
        b = qsizetype(m_blocks.size()) - 1;
        first = 1;
    }
    if (b < 0 || first == made.size()) {
        if (!ok && error)
            *error = reason;
        return ok;
    }
    Block &block = m_blocks[b];
    // Taken once, before the index is read: the numbers below it belong to lines already in the
    // block, those from it on to lines still waiting in newLines.
    const qsizetype insertAt = insertionPoint(block);
    if (!block.indexed)
        indexKeys(block);
    block.keys.reserve(block.keys.size() + qsizetype(made.size() - first));
    std::vector<Line> newLines;
    newLines.reserve(made.size() - first);
    for (size_t i = first; i < made.size(); ++i) {
        const QByteArrayView line = lines.sliced(made[i].start, made[i].size);
        const QByteArrayView spelled = line.first(made[i].keySize);
        // One lookup finds the key or makes its entry.
        const qsizetype indexed = block.keys.size();
        // The key of the entry views the kept buffer or a kept folded copy, so it outlives this
        // call.
        qsizetype &at = block.keys[hasCapitals(spelled) ? keep(fold(spelled)) : spelled];
        // No growth means the key was known, from the block or from an earlier pair, so the last
        // pair of a name wins. With insertAt 5 the third new line is numbered 7; if its key comes
        // again, 7 - 5 picks newLines[2].
        if (block.keys.size() == indexed) {
            replaceValue(at < insertAt ? block.lines[at] : newLines[at - insertAt], line, made[i].keySize);
            continue;
        }
        at = insertAt + qsizetype(newLines.size());
        newLines.push_back(Line{line, End::CrLf});
    }
    // One insertion for all, so the lines after it move once; those are blank and in no index.
    block.lines.insert(block.lines.begin() + insertAt, newLines.begin(), newLines.end());
    if (!ok && error)
        *error = reason;
    return ok;
}

bool IniDocument::holdsKey(const Block &block)
{
    QByteArrayView name;
    for (size_t i = block.isSection ? 1 : 0; i < block.lines.size(); ++i)
        if (keyName(block.lines[i].text, &name))
            return true;
    return false;
}

// Takes the raw key lines of the first section of that name, without comments and blank lines.
// Each is closed by "\r\n" whatever it ended in, and addKeyLines() relies on that when it cuts
// them apart.
IniDocument::KeyLines IniDocument::keyLines(QByteArrayView section) const
{
    KeyLines lines{{}, m_encoding};
    const qsizetype b = findBlock(section);
    if (b < 0)
        return lines;
    QByteArrayView name;
    for (size_t i = 1; i < m_blocks[b].lines.size(); ++i)
        if (const QByteArrayView text = m_blocks[b].lines[i].text; keyName(text, &name))
            lines.bytes.append(text).append("\r\n");
    return lines;
}

bool IniDocument::addKeyLines(QByteArrayView section, const KeyLines &lines)
{
    QByteArray spacedSection;
    // The bytes are taken over without conversion, so both documents must be in the same encoding;
    // false leaves it to the caller to add the values another way.
    if (lines.encoding != m_encoding || !checkedSection(&section, &spacedSection, nullptr))
        return false;
    qsizetype b = findBlock(section);
    if (b >= 0 && holdsKey(m_blocks[b]))
        return false;
    if (lines.bytes.isEmpty())
        return true;
    // The lines view the bytes, which the document keeps, shared.
    const QByteArrayView bytes = keep(lines.bytes);
    std::vector<Line> newLines;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        // Leaves out the "\r" before the "\n": in "a=1\r\n" the "\n" is at 4, and 4 - 1 - 0 gives
        // the three bytes of "a=1".
        newLines.push_back(Line{bytes.sliced(start, end - 1 - start), End::CrLf});
        start = end + 1;
    }
    auto from = newLines.begin();
    if (b < 0) {
        appendSection(section, from->text);
        b = qsizetype(m_blocks.size()) - 1;
        ++from;
    }
    Block &block = m_blocks[b];
    block.lines.insert(block.lines.begin() + insertionPoint(block), from, newLines.end());
    // The lines make the index again when a lookup needs it.
    block.keys.clear();
    block.indexed = false;
    return true;
}

// An empty result means the key can be written. Blanks around it are ignored, since they are
// trimmed before writing as well.
QString IniDocument::keyProblem(QByteArrayView key)
{
    // The reader's own rules: a key line splits at its first "=", and a line
    // that begins with "[" or a comment sign is no key line at all.
    QByteArray spaced;
    if (hasLineBreak(key))
        key = spaced = withoutLineBreaks(key);
    const QByteArrayView t = trimmed(key);
    QByteArrayView header;
    if (t.isEmpty())
        return QStringLiteral("A name cannot be empty: the file would hold a value without a name.");
    if (t.contains('='))
        return QStringLiteral("A name cannot hold \"=\": the file would read it back as a different name and "
                              "value.");
    if (headerName(t, &header))
        return QStringLiteral("A name cannot begin with \"[\": the file would read it back as a section header.");
    if (isComment(t))
        return QStringLiteral("A name cannot begin with \";\" or \"//\": the file would read it back as a "
                              "comment.");
    return {};
}

// The block must have a first line, which is never passed, so a new line cannot land before the
// header. For a header, "a=1" and two blank lines the result is 2. The line before it gets an end
// if it had none; the new text would otherwise run on from it.
qsizetype IniDocument::insertionPoint(Block &block)
{
    // Only blank lines follow it, so no indexed key moves.
    qsizetype at = qsizetype(block.lines.size());
    while (at > 1 && trimmed(block.lines[at - 1].text).isEmpty())
        --at;
    if (block.lines[at - 1].end == End::None)
        block.lines[at - 1].end = End::CrLf;
    return at;
}

// Only for a key that the block does not hold yet; setValue() makes sure of that.
void IniDocument::insertLine(qsizetype blockIndex, QByteArrayView text)
{
    Block &block = m_blocks[blockIndex];
    const qsizetype at = insertionPoint(block);
    block.lines.insert(block.lines.begin() + at, Line{text, End::CrLf});
    QByteArrayView name;
    if (block.indexed && indexName(text, &name))
        block.keys.emplace(name, at); // the key was looked for and is not there
}

// The name must be trimmed, free of "]" and not in the index yet: insert() would otherwise point
// the name at this later block, and the first one would no longer be read.
void IniDocument::appendSection(QByteArrayView section, QByteArrayView keyLine)
{
    std::vector<Line> &last = m_blocks.back().lines;
    if (!last.empty() && last.back().end == End::None)
        last.back().end = End::CrLf;
    // Two empty lines before the header, as the clearing before the next save
    // puts them: saving twice gives the same file.
    last.push_back(Line{});
    last.push_back(Line{});
    Block block;
    block.isSection = true;
    block.foldedName = fold(section);
    block.lines.push_back(Line{keep('[' + section.toByteArray() + ']'), End::CrLf});
    block.lines.push_back(Line{keyLine, End::CrLf});
    // The size before the push is the number the new block will have.
    m_sections.insert(block.foldedName, qsizetype(m_blocks.size()));
    m_blocks.push_back(std::move(block));
}

void IniDocument::clearSectionKeys(QByteArrayView section)
{
    clearSectionKeys(QList<ClearedSection>{{section.toByteArray(), {}}});
}

void IniDocument::clearSectionKeys(const QList<QByteArray> &sections)
{
    QList<ClearedSection> cleared;
    for (const QByteArray &section : sections)
        cleared.append({section, {}});
    clearSectionKeys(cleared);
}

// Goes through every block, also those not named: blank lines are evened out and all remaining
// lines get CRLF. In a named section comments stay. Without writtenBack every other line goes,
// even one without "="; with it, only the key lines it answers true for. Blocks keep their places,
// so the section index stays valid.
void IniDocument::clearSectionKeys(const QList<ClearedSection> &sections)
{
    if (sections.isEmpty())
        return;
    // Headers are never dropped and every pass drops and re-adds the same empty
    // lines, so one pass over all names equals one pass per name.
    QList<QByteArray> patterns;
    for (const ClearedSection &section : sections)
        patterns << '[' + section.name + ']';
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        Block &block = m_blocks[b];
        QList<const ClearedSection *> clearings;
        for (qsizetype p = 0; p < patterns.size(); ++p)
            if (block.isSection && sameName(trimmed(block.lines[0].text), patterns[p]))
                clearings << &sections[p];
        std::vector<Line> kept;
        for (size_t i = 0; i < block.lines.size(); ++i) {
            const QByteArrayView t = trimmed(block.lines[i].text);
            if (t.isEmpty())
                continue;
            const bool header = block.isSection && i == 0;
            bool drop = false;
            if (!header && !isComment(t)) {
                QByteArrayView key;
                for (const ClearedSection *clearing : clearings)
                    drop = drop || !clearing->writtenBack || (keyName(t, &key) && clearing->writtenBack(key));
            }
            if (!drop)
                kept.push_back(Line{block.lines[i].text, End::CrLf});
        }
        // The last block gets no blank lines at its end; appendSection() adds them when another
        // section follows.
        if (b + 1 < m_blocks.size()) {
            kept.push_back(Line{});
            kept.push_back(Line{});
        }
        block.lines = std::move(kept);
        block.keys.clear();
        block.indexed = false;
    }
}

// Names as raw bytes in file order, with repeats, from all blocks whose header line matches.
QList<QByteArray> IniDocument::keyNames(QByteArrayView section) const
{
    const QByteArray pattern = '[' + section.toByteArray() + ']';
    QList<QByteArray> names;
    for (const Block &block : m_blocks) {
        if (!block.isSection || !sameName(trimmed(block.lines[0].text), pattern))
            continue;
        for (size_t i = 1; i < block.lines.size(); ++i) {
            const QByteArrayView t = trimmed(block.lines[i].text);
            const qsizetype eq = t.indexOf('=');
            if (!isComment(t) && eq >= 0)
                names << trimmed(t.first(eq)).toByteArray();
        }
    }
    return names;
}

// Removes every line of that key, not just the first, because the next one would otherwise come
// into effect. Only the first section of the name is touched. Returns the number of lines dropped.
int IniDocument::removeKey(QByteArrayView section, QByteArrayView key)
{
    const qsizetype b = findBlock(section);
    if (b < 0)
        return 0;
    Block &block = m_blocks[b];
    const QByteArrayView wanted = trimmed(key);
    QByteArrayView name;
    const auto first = block.lines.begin() + 1; // the header stays
    const auto kept = std::remove_if(first, block.lines.end(), [&](const Line &line) {
        return keyName(line.text, &name) && sameName(name, wanted);
    });
    const int dropped = int(block.lines.end() - kept);
    block.lines.erase(kept, block.lines.end());
    if (dropped > 0) {
        // The lines after a dropped one have moved up, so the stored numbers no longer fit.
        block.keys.clear();
        block.indexed = false;
    }
    return dropped;
}

QList<IniDocument::KeyEntry> IniDocument::keyEntries() const
{
    QList<KeyEntry> entries;
    for (qsizetype b = 1; b < qsizetype(m_blocks.size()); ++b) {
        const Block &block = m_blocks[b];
        // A later block with a repeated name is never read by value(), so its entries are left
        // out; the findKey() test below does the same for repeated keys. The list thus holds just
        // the pairs a lookup can return.
        if (m_sections.value(block.foldedName, -1) != b)
            continue;
        QByteArrayView section;
        headerName(block.lines[0].text, &section);
        QByteArrayView name;
        for (qsizetype i = 1; i < qsizetype(block.lines.size()); ++i)
            if (keyName(block.lines[i].text, &name) && findKey(block, name) == i)
                entries.append({section.toByteArray(), name.toByteArray(), lineValue(block.lines[i].text)});
    }
    return entries;
}
