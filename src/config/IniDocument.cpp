#include "config/IniDocument.h"

#include "config/ConfigText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtAlgorithms>

#include <algorithm>
#include <cstring>

namespace {

const QByteArrayView Bom("\xEF\xBB\xBF");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QByteArray fold(QByteArrayView name)
{
    QByteArray out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = lower(name[i]);
    return out;
}

quint32 foldedHash(QByteArrayView name)
{
    quint64 h = 1469598103934665603ull;
    for (char c : name)
        h = (h ^ quint8(lower(c))) * 1099511628211ull;
    const quint32 folded = quint32(h ^ (h >> 32));
    return folded ? folded : 1; // 0 marks an empty slot
}

bool equalFolded(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool equalUpper(QByteArrayView text, QByteArrayView upperPattern)
{
    if (text.size() != upperPattern.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c) != upperPattern[i])
            return false;
    }
    return true;
}

// The name of a header line (first non-blank "["), up to the first "]".
bool headerName(QByteArrayView text, QByteArrayView *name)
{
    const QByteArrayView t = trimmed(text);
    if (t.isEmpty() || t.front() != '[')
        return false;
    const qsizetype close = t.indexOf(']');
    *name = trimmed(t.sliced(1, (close < 0 ? t.size() : close) - 1));
    return true;
}

// The key of a key line, trimmed; false for comments and lines without "=".
bool keyName(QByteArrayView text, QByteArrayView *key)
{
    const QByteArrayView t = trimmed(text);
    if (!t.isEmpty() && t.front() == ';')
        return false;
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return false;
    *key = trimmed(t.first(eq));
    return true;
}

QByteArray lineValue(QByteArrayView text)
{
    QByteArrayView value = trimmed(text.sliced(text.indexOf('=') + 1));
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            value = value.sliced(1, value.size() - 2);
    }
    return value.toByteArray();
}

bool hasLineBreak(QByteArrayView text)
{
    return std::memchr(text.data(), '\n', size_t(text.size())) || std::memchr(text.data(), '\r', size_t(text.size()));
}

QByteArray withoutLineBreaks(QByteArrayView text)
{
    return text.toByteArray().replace('\r', ' ').replace('\n', ' ');
}

bool isComment(QByteArrayView trimmedText)
{
    return trimmedText.startsWith(';') || trimmedText.startsWith("//");
}

// The first CR or LF at or after from, or size; eight bytes at a time.
qsizetype findBreak(const char *data, qsizetype from, qsizetype size)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    for (; from + 8 <= size; from += 8) {
        quint64 word;
        std::memcpy(&word, data + from, 8);
        const quint64 lf = word ^ (ones * '\n'), cr = word ^ (ones * '\r');
        const quint64 hits = ((lf - ones) & ~lf & highs) | ((cr - ones) & ~cr & highs);
        if (hits)
            return from + qCountTrailingZeroBits(hits) / 8;
    }
#endif
    while (from < size && data[from] != '\n' && data[from] != '\r')
        ++from;
    return from;
}

// configtext::encode() of text into out (room for 3 bytes per unit), line breaks
// as spaces; the number of bytes written.
qsizetype encodeInto(char *out, QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    char16_t any = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        any |= c;
        out[i] = c == '\r' || c == '\n' ? ' ' : char(c);
    }
    if (any < 0x80)
        return size;
    // Line breaks are ASCII: replacing them in the bytes equals replacing them in the text.
    QByteArray bytes;
    configtext::appendEncoded(bytes, text);
    for (char &c : bytes)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    return bytes.size();
}

} // namespace

void IniDocument::KeyIndex::reserve(qsizetype count)
{
    size_t size = 16;
    while (size < size_t(count) * 2)
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(size, Slot{});
    m_count = 0;
    for (const Slot &slot : old)
        if (slot.hash)
            insertIfAbsent(slot.hash, slot.line);
}

qsizetype IniDocument::KeyIndex::find(quint32 hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        if (m_slots[i].hash == hash)
            return m_slots[i].line;
        if (!m_slots[i].hash)
            return -1;
    }
}

void IniDocument::KeyIndex::insertIfAbsent(quint32 hash, qsizetype line)
{
    if (size_t(m_count + 1) * 2 > m_slots.size())
        reserve(m_count * 4 + 8); // few regrowths while a save fills a section
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        if (m_slots[i].hash == hash)
            return;
        if (!m_slots[i].hash) {
            m_slots[i] = Slot{hash, quint32(line)};
            ++m_count;
            return;
        }
    }
}

IniDocument::IniDocument() { m_blocks.emplace_back(); }

IniDocument IniDocument::fromBytes(const QByteArray &bytes)
{
    IniDocument document;
    document.parse(bytes);
    return document;
}

void IniDocument::parse(const QByteArray &bytes)
{
    m_bom.clear();
    m_blocks.clear();
    m_blocks.emplace_back();
    qsizetype start = 0;
    if (QByteArrayView(bytes).startsWith(Bom)) {
        m_bom = Bom.toByteArray();
        start = Bom.size();
    }
    m_file = bytes;
    m_written.clear();
    m_used = 0;
    const char *data = m_file.constData();
    const qsizetype size = m_file.size();
    qsizetype lineStart = start;
    while (lineStart < size) {
        // The line ends at the first CR or LF.
        const qsizetype at = findBreak(data, lineStart, size);
        if (at == size)
            break;
        Line line;
        line.offset = lineStart;
        line.length = at - lineStart;
        if (data[at] == '\n') {
            line.ending = Lf;
            lineStart = at + 1;
        } else if (at + 1 < size && data[at + 1] == '\n') {
            line.ending = CrLf;
            lineStart = at + 2;
        } else {
            line.ending = Cr;
            lineStart = at + 1;
        }
        addLine(line);
    }
    if (lineStart < size)
        addLine(Line{lineStart, size - lineStart, None});
    rebuildSections();
}

void IniDocument::addLine(const Line &line)
{
    QByteArrayView name;
    const char first = line.length > 0 ? text(line).front() : '\0';
    if ((first == '[' || isBlank(first)) && headerName(text(line), &name)) {
        Block block;
        block.isSection = true;
        block.foldedName = fold(name);
        m_blocks.push_back(std::move(block));
    }
    m_blocks.back().lines.push_back(line);
}

void IniDocument::rebuildSections()
{
    m_sections.clear();
    m_lastBlock = -1;
    m_lastSection.clear();
    m_lastWriteBlock = -1;
    m_lastWriteSection.clear();
    for (qsizetype b = 0; b < qsizetype(m_blocks.size()); ++b) {
        Block &block = m_blocks[b];
        block.indexed = false;
        block.keys.clear();
        if (block.isSection && !m_sections.contains(block.foldedName))
            m_sections.insert(block.foldedName, b);
    }
}

bool IniDocument::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        parse({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    parse(bytes);
    return true;
}

bool IniDocument::save(const QString &path, QString *error) const
{
    const QFileInfo info(path);
    // A read-only file stays as it is, as the profile functions leave it; the
    // rename below would otherwise replace it regardless of its mode.
    if (info.exists() && (!info.isWritable()
                          || !(info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                     | QFileDevice::WriteOther)))) {
        if (error)
            *error = QStringLiteral("The file is read-only.");
        return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray IniDocument::toBytes() const
{
    qsizetype size = m_bom.size();
    for (const Block &block : m_blocks)
        for (const Line &line : block.lines)
            size += line.length + (line.ending == CrLf ? 2 : line.ending == None ? 0 : 1);
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    std::memcpy(p, m_bom.constData(), size_t(m_bom.size()));
    p += m_bom.size();
    // Lines that lie one after another in their buffer go out in one copy.
    const char *run = nullptr;
    size_t runLength = 0;
    bool runWritten = false;
    const auto flush = [&] {
        if (runLength)
            std::memcpy(p, run, runLength);
        p += runLength;
        runLength = 0;
    };
    for (const Block &block : m_blocks) {
        for (const Line &line : block.lines) {
            const char *from = text(line).data();
            if (line.endingFollows) {
                const size_t length = size_t(line.length) + (line.ending == CrLf ? 2 : line.ending == None ? 0 : 1);
                if (runLength && runWritten == line.written && run + runLength == from) {
                    runLength += length;
                } else {
                    flush();
                    run = from;
                    runLength = length;
                    runWritten = line.written;
                }
                continue;
            }
            flush();
            std::memcpy(p, from, size_t(line.length));
            p += line.length;
            switch (line.ending) {
            case CrLf: *p++ = '\r'; *p++ = '\n'; break;
            case Lf: *p++ = '\n'; break;
            case Cr: *p++ = '\r'; break;
            case None: break;
            }
        }
    }
    flush();
    return out;
}

qsizetype IniDocument::findSection(QByteArrayView section) const
{
    // A save writes many keys of one section in a row.
    if (m_lastBlock >= 0 && QByteArrayView(m_lastSection) == section)
        return m_lastBlock;
    const auto it = m_sections.constFind(fold(trimmed(section)));
    const qsizetype block = it == m_sections.constEnd() ? -1 : *it;
    if (block >= 0) {
        m_lastSection = section.toByteArray();
        m_lastBlock = block;
    }
    return block;
}

void IniDocument::indexKeys(const Block &block) const
{
    if (block.indexed)
        return;
    block.keys.clear();
    block.keys.reserve(qsizetype(block.lines.size()));
    QByteArrayView key;
    for (qsizetype i = 1; i < qsizetype(block.lines.size()); ++i)
        if (keyName(text(block.lines[size_t(i)]), &key))
            block.keys.insertIfAbsent(foldedHash(key), i);
    block.indexed = true;
}

qsizetype IniDocument::findKey(const Block &block, QByteArrayView key, quint32 hash) const
{
    indexKeys(block);
    const qsizetype candidate = block.keys.find(hash);
    if (candidate < 0)
        return -1;
    QByteArrayView name;
    if (keyName(text(block.lines[size_t(candidate)]), &name) && equalFolded(name, key))
        return candidate;
    // Two names with one hash: look the section through.
    for (qsizetype i = 1; i < qsizetype(block.lines.size()); ++i)
        if (keyName(text(block.lines[size_t(i)]), &name) && equalFolded(name, key))
            return i;
    return -1;
}

QByteArray IniDocument::value(QByteArrayView section, QByteArrayView key, bool *found) const
{
    if (found)
        *found = false;
    const qsizetype b = findSection(section);
    if (b < 0)
        return {};
    const Block &block = m_blocks[size_t(b)];
    key = trimmed(key);
    const qsizetype line = findKey(block, key, foldedHash(key));
    if (line < 0)
        return {};
    if (found)
        *found = true;
    return lineValue(text(block.lines[size_t(line)]));
}

char *IniDocument::writable(qsizetype n)
{
    if (m_written.size() - m_used < n) {
        // A whole save writes about as much as the file holds: room for that at once.
        const qsizetype size = std::max<qsizetype>(m_written.size() * 2, m_file.size() + 4096);
        m_written.resize(std::max(size, m_used + n));
    }
    return m_written.data() + m_used;
}

IniDocument::Line IniDocument::appendText(std::initializer_list<QByteArrayView> parts)
{
    qsizetype length = 0;
    for (QByteArrayView part : parts)
        length += part.size();
    char *p = writable(length + 2);
    for (QByteArrayView part : parts) {
        if (!part.isEmpty())
            std::memcpy(p, part.data(), size_t(part.size()));
        p += part.size();
    }
    p[0] = '\r';
    p[1] = '\n';
    const Line line{m_used, length, CrLf, true, true};
    m_used += length + 2;
    return line;
}

bool IniDocument::isEmptyLine(const Line &line) const
{
    return line.length == 0 || trimmed(text(line)).isEmpty();
}

IniDocument::Line *IniDocument::lastLine()
{
    for (auto b = m_blocks.rbegin(); b != m_blocks.rend(); ++b)
        if (!b->lines.empty())
            return &b->lines.back();
    return nullptr;
}

void IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    QByteArray keyCopy, valueCopy;
    if (hasLineBreak(key))
        key = keyCopy = withoutLineBreaks(key);
    if (hasLineBreak(value))
        value = valueCopy = withoutLineBreaks(value);
    key = trimmed(key);
    placeKeyLine(section, appendText({key, "=", value}), key.size());
}

void IniDocument::setText(QByteArrayView section, QStringView key, QStringView value)
{
    // Encoded straight into the buffer: key, "=", value, CR LF.
    char *p = writable(key.size() * 3 + value.size() * 3 + 3);
    qsizetype keyEnd = encodeInto(p, key);
    qsizetype keyBegin = 0;
    while (keyBegin < keyEnd && isBlank(p[keyBegin]))
        ++keyBegin;
    while (keyEnd > keyBegin && isBlank(p[keyEnd - 1]))
        --keyEnd;
    p[keyEnd] = '=';
    const qsizetype valueLength = encodeInto(p + keyEnd + 1, value);
    char *end = p + keyEnd + 1 + valueLength;
    end[0] = '\r';
    end[1] = '\n';
    const Line fresh{m_used + keyBegin, keyEnd - keyBegin + 1 + valueLength, CrLf, true, true};
    m_used += keyEnd + 1 + valueLength + 2;
    placeKeyLine(section, fresh, keyEnd - keyBegin);
}

void IniDocument::placeKeyLine(QByteArrayView section, Line fresh, qsizetype keyLength)
{
    const qsizetype keyOffset = fresh.offset;
    const auto keyView = [&] { return QByteArrayView(m_written.constData() + keyOffset, keyLength); };

    // A save writes many keys of one section in a row.
    qsizetype b = m_lastWriteBlock;
    if (b < 0 || QByteArrayView(m_lastWriteSection) != section) {
        m_lastWriteSection = section.toByteArray();
        QByteArray sectionCopy;
        if (hasLineBreak(section))
            section = sectionCopy = withoutLineBreaks(section);
        section = trimmed(section);
        b = findSection(section);
        if (b < 0) {
            appendSection(section, fresh, keyLength);
            return;
        }
        m_lastWriteBlock = b;
    }
    Block &block = m_blocks[size_t(b)];
    const quint32 hash = foldedHash(keyView());
    const qsizetype existing = findKey(block, keyView(), hash);
    if (existing >= 0) {
        // Replaced in place, the key spelled as the file spells it.
        Line &line = block.lines[size_t(existing)];
        QByteArrayView spelledView;
        keyName(text(line), &spelledView);
        if (spelledView != keyView()) {
            const QByteArray spelled = spelledView.toByteArray();
            const QByteArray value = text(fresh).sliced(keyLength + 1).toByteArray();
            m_used = fresh.offset;
            fresh = appendText({spelled, "=", value});
        }
        line = fresh;
        return;
    }
    // After the section's last non-empty line, so that the empty lines
    // before the next header stay there.
    size_t last = block.lines.size() - 1;
    while (last > 0 && isEmptyLine(block.lines[last]))
        --last;
    if (block.lines[last].ending == None) {
        block.lines[last].ending = CrLf;
        block.lines[last].endingFollows = false;
    }
    if (last + 1 == block.lines.size())
        block.lines.push_back(fresh);
    else
        block.lines.insert(block.lines.begin() + qsizetype(last + 1), fresh);
    // Only empty lines follow the new one, so no indexed key moved.
    block.keys.insertIfAbsent(hash, qsizetype(last + 1));
}

void IniDocument::appendSection(QByteArrayView section, Line fresh, qsizetype keyLength)
{
    if (Line *line = lastLine(); line && line->ending == None) {
        line->ending = CrLf;
        line->endingFollows = false;
    }
    Block block;
    block.isSection = true;
    block.foldedName = fold(section);
    const QByteArray name = section.toByteArray(); // m_written may move on appending
    block.lines.push_back(appendText({"[", name, "]"}));
    block.lines.push_back(fresh);
    block.keys.insertIfAbsent(foldedHash(QByteArrayView(m_written.constData() + fresh.offset, keyLength)), 1);
    block.indexed = true;
    m_sections.insert(block.foldedName, qsizetype(m_blocks.size()));
    m_lastWriteBlock = qsizetype(m_blocks.size());
    m_blocks.push_back(std::move(block));
}

void IniDocument::clearSectionKeys(QByteArrayView section)
{
    clearSectionKeys(QList<QByteArray>{section.toByteArray()});
}

void IniDocument::clearSectionKeys(const QList<QByteArray> &sections)
{
    // Headers are never dropped and every pass drops and re-adds the same empty
    // lines, so one pass over all names equals one pass per name. The blocks
    // start where the clearing sees a section start: a line beginning with "[".
    QList<QByteArray> patterns;
    for (const QByteArray &section : sections)
        patterns << '[' + section.toUpper() + ']';
    const Line first = appendText({});
    const Line second = appendText({});
    std::vector<Block> old;
    old.swap(m_blocks);
    m_blocks.emplace_back();
    for (Block &block : old) {
        size_t from = 0;
        bool keepKeys = true;
        if (block.isSection) {
            // Every header gets exactly two empty lines in front of it.
            m_blocks.back().lines.push_back(first);
            m_blocks.back().lines.push_back(second);
            const QByteArrayView trim = trimmed(text(block.lines[0]));
            for (const QByteArray &pattern : patterns)
                keepKeys = keepKeys && !equalUpper(trim, pattern);
            Block header;
            header.isSection = true;
            header.foldedName = std::move(block.foldedName);
            header.lines.reserve(keepKeys ? block.lines.size() : 1);
            header.lines.push_back(block.lines[0]);
            m_blocks.push_back(std::move(header));
            from = 1;
        }
        std::vector<Line> &out = m_blocks.back().lines;
        for (size_t i = from; i < block.lines.size(); ++i) {
            const Line &line = block.lines[i];
            if (isEmptyLine(line))
                continue;
            if (keepKeys || isComment(trimmed(text(line))))
                out.push_back(line); // its bytes as they were
        }
    }
    rebuildSections();
}

QList<QByteArray> IniDocument::lines() const
{
    QList<QByteArray> result;
    result.reserve(lineCount());
    for (const Block &block : m_blocks)
        for (const Line &line : block.lines)
            result.append(text(line).toByteArray());
    return result;
}

qsizetype IniDocument::lineCount() const
{
    qsizetype count = 0;
    for (const Block &block : m_blocks)
        count += qsizetype(block.lines.size());
    return count;
}
