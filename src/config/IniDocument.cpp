#include "config/IniDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmed(const QByteArray &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray fold(const QByteArray &name) { return name.toLower(); }

// The name of a header line (first non-blank "["), up to the first "]".
bool headerName(const QByteArray &text, QByteArray *name)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i >= text.size() || text.at(i) != '[')
        return false;
    const qsizetype close = text.indexOf(']', i + 1);
    const qsizetype end = close < 0 ? text.size() : close;
    *name = trimmed(text.mid(i + 1, end - i - 1));
    return true;
}

// The key of a key line, trimmed; false for comments and lines without "=".
bool keyName(const QByteArray &text, QByteArray *key)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i < text.size() && text.at(i) == ';')
        return false;
    const qsizetype eq = text.indexOf('=', i);
    if (eq < 0)
        return false;
    *key = trimmed(text.left(eq));
    return true;
}

QByteArray lineValue(const QByteArray &text)
{
    QByteArray value = trimmed(text.mid(text.indexOf('=') + 1));
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

QByteArray withoutLineBreaks(QByteArray text)
{
    return text.replace('\r', ' ').replace('\n', ' ');
}

bool isComment(const QByteArray &trimmedText)
{
    return trimmedText.startsWith(';') || trimmedText.startsWith("//");
}

} // namespace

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
    m_sections.clear();
    qsizetype start = 0;
    if (bytes.startsWith(Bom)) {
        m_bom = Bom;
        start = Bom.size();
    }
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype lineStart = start;
    for (qsizetype i = start; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        QByteArray text(data + lineStart, i - lineStart);
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n') {
            appendLine(std::move(text), CrLf);
            ++i;
        } else {
            appendLine(std::move(text), c == '\n' ? Lf : Cr);
        }
        lineStart = i + 1;
    }
    if (lineStart < size)
        appendLine(QByteArray(data + lineStart, size - lineStart), None);
    rebuildSections();
}

void IniDocument::appendLine(QByteArray text, Ending ending)
{
    QByteArray name;
    if (headerName(text, &name)) {
        Block block;
        block.isSection = true;
        block.foldedName = fold(name);
        m_blocks.push_back(std::move(block));
    }
    m_blocks.back().lines.append(Line{std::move(text), ending});
}

void IniDocument::rebuildSections()
{
    m_sections.clear();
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
            size += line.text.size() + 2;
    QByteArray out;
    out.reserve(size);
    out.append(m_bom);
    for (const Block &block : m_blocks) {
        for (const Line &line : block.lines) {
            out.append(line.text);
            switch (line.ending) {
            case CrLf: out.append("\r\n", 2); break;
            case Lf: out.append('\n'); break;
            case Cr: out.append('\r'); break;
            case None: break;
            }
        }
    }
    return out;
}

const IniDocument::Block *IniDocument::findSection(const QByteArray &foldedName) const
{
    const auto it = m_sections.constFind(foldedName);
    return it == m_sections.constEnd() ? nullptr : &m_blocks[*it];
}

IniDocument::Block *IniDocument::findSection(const QByteArray &foldedName)
{
    const auto it = m_sections.constFind(foldedName);
    return it == m_sections.constEnd() ? nullptr : &m_blocks[*it];
}

void IniDocument::indexKeys(const Block &block)
{
    if (block.indexed)
        return;
    block.keys.clear();
    block.keys.reserve(block.lines.size());
    QByteArray key;
    for (qsizetype i = 1; i < block.lines.size(); ++i)
        if (keyName(block.lines[i].text, &key)) {
            key = fold(key);
            if (!block.keys.contains(key))
                block.keys.insert(key, i);
        }
    block.indexed = true;
}

QByteArray IniDocument::value(const QByteArray &section, const QByteArray &key, bool *found) const
{
    if (found)
        *found = false;
    const Block *block = findSection(fold(trimmed(section)));
    if (!block)
        return {};
    indexKeys(*block);
    const auto it = block->keys.constFind(fold(trimmed(key)));
    if (it == block->keys.constEnd())
        return {};
    if (found)
        *found = true;
    return lineValue(block->lines[*it].text);
}

IniDocument::Line *IniDocument::lastLine()
{
    for (auto b = m_blocks.rbegin(); b != m_blocks.rend(); ++b)
        if (!b->lines.isEmpty())
            return &b->lines.last();
    return nullptr;
}

void IniDocument::setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const QByteArray sectionName = trimmed(withoutLineBreaks(section));
    const QByteArray keyText = trimmed(withoutLineBreaks(key));
    const QByteArray valueText = withoutLineBreaks(value);
    const QByteArray foldedKey = fold(keyText);

    Block *block = findSection(fold(sectionName));
    if (block) {
        indexKeys(*block);
        const auto it = block->keys.constFind(foldedKey);
        if (it != block->keys.constEnd()) {
            Line &line = block->lines[*it];
            QByteArray spelled;
            keyName(line.text, &spelled);
            line.text = spelled + '=' + valueText;
            line.ending = CrLf;
            return;
        }
        // After the section's last non-empty line, so that the empty lines
        // before the next header stay there.
        qsizetype last = block->lines.size() - 1;
        while (last > 0 && trimmed(block->lines[last].text).isEmpty())
            --last;
        if (block->lines[last].ending == None)
            block->lines[last].ending = CrLf;
        block->lines.insert(last + 1, Line{keyText + '=' + valueText, CrLf});
        // Only empty lines follow the new one, so no indexed key moved.
        block->keys.insert(foldedKey, last + 1);
        return;
    }
    if (Line *line = lastLine(); line && line->ending == None)
        line->ending = CrLf;
    Block fresh;
    fresh.isSection = true;
    fresh.foldedName = fold(sectionName);
    fresh.lines.append(Line{'[' + sectionName + ']', CrLf});
    fresh.lines.append(Line{keyText + '=' + valueText, CrLf});
    fresh.keys.insert(foldedKey, 1);
    fresh.indexed = true;
    m_sections.insert(fresh.foldedName, qsizetype(m_blocks.size()));
    m_blocks.push_back(std::move(fresh));
}

void IniDocument::clearSectionKeys(const QByteArray &section)
{
    const QByteArray pattern = '[' + section.toUpper() + ']';
    std::vector<Block> old;
    old.swap(m_blocks);
    m_blocks.emplace_back();
    m_sections.clear();
    bool inSection = false;
    for (Block &block : old) {
        for (Line &line : block.lines) {
            const QByteArray trim = trimmed(line.text);
            const bool isHeader = trim.toUpper() == pattern;
            const bool startsSection = trim.startsWith('[');
            if (isHeader)
                inSection = true;
            else if (startsSection)
                inSection = false;
            if (startsSection) {
                // Every header gets exactly two empty lines in front of it; the
                // previous block ends with them.
                m_blocks.back().lines.append(Line{{}, CrLf});
                m_blocks.back().lines.append(Line{{}, CrLf});
            }
            if (!trim.isEmpty() && (isHeader || !inSection || isComment(trim)))
                appendLine(std::move(line.text), line.ending); // its bytes as they were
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
            result.append(line.text);
    return result;
}

qsizetype IniDocument::lineCount() const
{
    qsizetype count = 0;
    for (const Block &block : m_blocks)
        count += block.lines.size();
    return count;
}
