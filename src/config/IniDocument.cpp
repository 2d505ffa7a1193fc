#include "config/IniDocument.h"

#include "config/ConfigText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QByteArrayView Bom("\xEF\xBB\xBF");

using configtext::isBlank;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

QByteArrayView trimmed(QByteArrayView text) { return configtext::trimmedBlanks(text); }

QByteArray fold(QByteArrayView name)
{
    QByteArray out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = lower(name[i]);
    return out;
}

// Eight bytes with "A".."Z" turned into "a".."z", as lower() does.
quint64 lowerWord(quint64 word)
{
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const quint64 seven = word & ~highs;
    const quint64 atLeastA = seven + ones * (0x80 - 'A');
    const quint64 pastZ = seven + ones * (0x80 - 'Z' - 1);
    return word | (((atLeastA & ~pastZ & ~word) & highs) >> 2);
}

Q_ALWAYS_INLINE quint64 load64(const char *p)
{
    quint64 word;
    std::memcpy(&word, p, 8);
    return word;
}

Q_ALWAYS_INLINE quint32 load32(const char *p)
{
    quint32 word;
    std::memcpy(&word, p, 4);
    return word;
}

// Whether text holds "=", eight bytes at a time without a branch per byte.
Q_ALWAYS_INLINE bool holdsEquals(QByteArrayView text)
{
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const auto hits = [](quint64 word) {
        const quint64 x = word ^ (ones * '=');
        return (x - ones) & ~x & highs;
    };
    const char *p = text.data();
    const qsizetype n = text.size();
    quint64 found = 0;
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 <= n; i += 8)
            found |= hits(load64(p + i));
        found |= hits(load64(p + n - 8)); // the last eight, overlapping
    } else if (n >= 4) {
        found = hits(load32(p) | quint64(load32(p + n - 4)) << 32);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            found |= p[i] == '=';
    }
    return found != 0;
}

// The folded hash works on the name's bytes eight at a time, the last word
// zero-padded, so that the bulk write can take it from the words it encodes.
constexpr quint64 hashMultiplier = 0x9E3779B97F4A7C15ull;

Q_ALWAYS_INLINE quint64 hashStart(qsizetype size) { return quint64(size) * hashMultiplier; }

Q_ALWAYS_INLINE quint64 hashWord(quint64 h, quint64 word)
{
    h = (h ^ lowerWord(word)) * hashMultiplier;
    return h ^ (h >> 29);
}

Q_ALWAYS_INLINE quint32 hashFinish(quint64 h)
{
    // The index takes the low bits: every input bit must reach them.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    const quint32 folded = quint32(h);
    return folded ? folded : 1; // 0 marks an empty slot
}

// Whether a written key reads back as that key: not as a header, a comment or
// another key.
Q_ALWAYS_INLINE bool readsAsKey(QByteArrayView key)
{
    return !key.isEmpty() && key.front() != '[' && key.front() != ';' && !holdsEquals(key);
}

Q_ALWAYS_INLINE quint32 foldedHash(QByteArrayView name)
{
    const char *p = name.data();
    const qsizetype n = name.size();
    quint64 h = hashStart(n);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        h = hashWord(h, load64(p + i));
    const qsizetype rest = n - i;
    if (rest > 0) {
        // The last bytes zero-padded, from loads that stay inside the name;
        // overlapping bytes are equal, so or-ing them changes nothing.
        quint64 word;
        if (n >= 8)
            word = load64(p + n - 8) >> (8 * (8 - rest));
        else if (n >= 4)
            word = load32(p) | quint64(load32(p + n - 4)) << (8 * (n - 4));
        else
            word = quint64(quint8(p[0])) | quint64(quint8(p[n / 2])) << (8 * (n / 2))
                   | quint64(quint8(p[n - 1])) << (8 * (n - 1));
        h = hashWord(h, word);
    }
    return hashFinish(h);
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

// The first CR or LF at or after from, or size; eight bytes at a time.
inline qsizetype findBreak(const char *data, qsizetype from, qsizetype size)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; from + 16 <= size; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (hits)
            return from + qCountTrailingZeroBits(quint32(hits));
    }
#endif
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    for (; from + 8 <= size; from += 8) {
        const quint64 word = load64(data + from);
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

#if defined(__SSE2__)
// configtext::encode() of an ASCII text without line breaks into out, in one
// pass; -1 for any other text. A key must also be non-empty, without "=" or
// blanks at its edges and not start with "[" or ";" (setText() writes it as it
// stands and it reads back as that key); its foldedHash() comes from the words
// as they are encoded.
template <bool Key> Q_ALWAYS_INLINE qsizetype encodePlain(char *out, QStringView text, quint32 *hash = nullptr)
{
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    if (Key && n == 0)
        return -1;
    quint64 h = hashStart(n);
    __m128i all = _mm_setzero_si128(), odd = _mm_setzero_si128();
    const __m128i equals = _mm_set1_epi8('='), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const auto pack = [&](__m128i word) {
        all = _mm_or_si128(all, word);
        const __m128i bytes = _mm_packus_epi16(word, word);
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
        if constexpr (Key)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, equals));
        odd = _mm_or_si128(odd, hits);
        return quint64(_mm_cvtsi128_si64(bytes));
    };
    const auto take = [&h](quint64 word) {
        if constexpr (Key)
            h = hashWord(h, word);
    };
    if (n >= 8) {
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            const quint64 word = pack(_mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i)));
            std::memcpy(out + i, &word, 8);
            take(word);
        }
        if (i < n) {
            // The last eight, overlapping: the same bytes written twice.
            const quint64 word = pack(_mm_loadu_si128(reinterpret_cast<const __m128i *>(units + n - 8)));
            std::memcpy(out + n - 8, &word, 8);
            take(word >> (8 * (8 - (n - i))));
        }
    } else if (n >= 4) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(units));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(units + n - 4));
        const quint64 word = pack(_mm_unpacklo_epi64(first, last));
        const quint32 low = quint32(word), high = quint32(word >> 32);
        std::memcpy(out, &low, 4);
        std::memcpy(out + n - 4, &high, 4);
        take(low | quint64(high) << (8 * (n - 4)));
    } else {
        quint64 word = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = units[i];
            if (c >= 0x80 || c == '\r' || c == '\n' || (Key && c == '='))
                return -1;
            out[i] = char(c);
            word |= quint64(c) << (8 * i);
        }
        take(word);
    }
    const __m128i high = _mm_and_si128(all, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(odd) | (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) ^ 0xFFFF))
        return -1;
    if constexpr (Key) {
        const char first = out[0], last = out[n - 1];
        if (first == '[' || first == ';' || isBlank(first) || isBlank(last))
            return -1;
        *hash = hashFinish(h);
    }
    return n;
}
#else
template <bool Key> Q_ALWAYS_INLINE qsizetype encodePlain(char *, QStringView, quint32 * = nullptr) { return -1; }
#endif

// configtext::encode() of text into out (room for 3 bytes per unit), line breaks
// as spaces; the number of bytes written.
Q_ALWAYS_INLINE qsizetype encodeInto(char *out, QStringView text)
{
    const qsizetype plain = encodePlain<false>(out, text);
    if (plain >= 0)
        return plain;
    // Line breaks are ASCII: replacing them in the bytes equals replacing them in the text.
    QByteArray bytes;
    configtext::appendEncoded(bytes, text);
    for (char &c : bytes)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    return bytes.size();
}

// encodeInto() of a key, its blanks trimmed as a written key's are: the key lies
// at out[*begin, end), end returned.
Q_ALWAYS_INLINE qsizetype encodeKeyInto(char *out, QStringView key, qsizetype *begin)
{
    qsizetype end = encodeInto(out, key);
    qsizetype start = 0;
    while (start < end && isBlank(out[start]))
        ++start;
    while (end > start && isBlank(out[end - 1]))
        --end;
    *begin = start;
    return end;
}

// The rest of a key line after the key at p[0, keyEnd): "=", value, CR LF; the
// value's length.
Q_ALWAYS_INLINE qsizetype encodeLineRest(char *p, qsizetype keyEnd, QStringView value)
{
    p[keyEnd] = '=';
    const qsizetype valueLength = encodeInto(p + keyEnd + 1, value);
    p[keyEnd + 1 + valueLength] = '\r';
    p[keyEnd + 2 + valueLength] = '\n';
    return valueLength;
}

} // namespace

std::vector<IniDocument::KeyIndex::Slot> &IniDocument::KeyIndex::spare()
{
    thread_local std::vector<Slot> kept;
    return kept;
}

void IniDocument::KeyIndex::recycle()
{
    std::vector<Slot> &kept = spare();
    if (m_slots.capacity() > kept.capacity())
        kept.swap(m_slots);
    m_slots = {};
    m_count = 0;
}

void IniDocument::KeyIndex::reserve(qsizetype count)
{
    // At most three quarters full: a smaller table stays in the cache.
    size_t size = 16;
    while (size * 3 < size_t(count) * 4)
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<Slot> old;
    old.swap(m_slots);
    if (size >= 1024 && spare().capacity() >= size)
        m_slots.swap(spare());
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
    insertOrFind(hash, line);
}

struct IniDocument::Spares {
    QByteArray file;
    QByteArray written;
    std::vector<Line> lines;
};

IniDocument::Spares &IniDocument::spares()
{
    thread_local Spares kept;
    return kept;
}

std::vector<IniDocument::Line> IniDocument::takeLines(size_t atLeast)
{
    std::vector<Line> lines;
    if (atLeast >= 1024 && spares().lines.capacity() >= atLeast)
        lines.swap(spares().lines);
    else
        lines.reserve(atLeast);
    return lines;
}

void IniDocument::recycle(Block &block)
{
    std::vector<Line> &kept = spares().lines;
    if (block.lines.capacity() > kept.capacity()) {
        block.lines.clear();
        kept.swap(block.lines);
    }
    block.keys.recycle();
}

IniDocument::IniDocument() { m_blocks.emplace_back(); }

IniDocument::~IniDocument()
{
    Spares &kept = spares();
    // Only buffers that nothing else shares.
    if (m_file.isDetached() && m_file.capacity() > kept.file.capacity())
        kept.file.swap(m_file);
    if (m_written.isDetached() && m_written.capacity() > kept.written.capacity())
        kept.written.swap(m_written);
    for (Block &block : m_blocks)
        recycle(block);
}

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
    m_written.resize(0); // its room stays
    m_used = 0;
    // Only the headers are split off now; the lines of a block are split when
    // it is first read or written, so a save never splits the keys it clears.
    m_blocks.back().rest = start;
    m_blocks.back().mayHoldComments = false;
    const char *data = m_file.constData();
    const qsizetype size = m_file.size();
    // Only the first byte of a line tells whether it may be a header or a
    // comment: only starts with "[", ";", "/" or a blank matter.
    static constexpr auto special = [] {
        std::array<bool, 256> table{};
        for (const char c : {'[', ';', '/', ' ', '\t'})
            table[quint8(c)] = true;
        return table;
    }();
    const auto lineStarts = [&](qsizetype lineStart) {
        const char first = data[lineStart];
        if (first == '[' || isBlank(first)) {
            Line line;
            splitRange(lineStart, size, [&line](const Line &first) { line = first; }, true);
            QByteArrayView name;
            if (headerName(text(line), &name)) {
                m_blocks.back().restEnd = lineStart;
                Block block;
                block.isSection = true;
                block.foldedName = fold(name);
                block.lines.push_back(line);
                block.rest = line.offset + line.length + (line.ending == CrLf ? 2 : line.ending == None ? 0 : 1);
                block.mayHoldComments = false;
                m_blocks.push_back(std::move(block));
                return;
            }
        }
        if (first == ';' || first == '/' || isBlank(first))
            m_blocks.back().mayHoldComments = true;
    };
    if (start < size && special[quint8(data[start])])
        lineStarts(start);
    // A line starts after every CR and LF (after the CR of a CR LF stands its
    // LF, which starts nothing).
    // Position p starts a line when LF stands before it, or CR without an LF at p.
    qsizetype base = start + 1;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; base + 16 <= size; base += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + base));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + base - 1));
        const __m128i starts = _mm_or_si128(_mm_cmpeq_epi8(before, lf),
                                            _mm_andnot_si128(_mm_cmpeq_epi8(here, lf), _mm_cmpeq_epi8(before, cr)));
        for (quint32 mask = quint32(_mm_movemask_epi8(starts)); mask; mask &= mask - 1) {
            const qsizetype at = base + qCountTrailingZeroBits(mask);
            if (special[quint8(data[at])])
                lineStarts(at);
        }
    }
#endif
    for (; base < size; ++base)
        if ((data[base - 1] == '\n' || (data[base - 1] == '\r' && data[base] != '\n')) && special[quint8(data[base])])
            lineStarts(base);
    m_blocks.back().restEnd = size;
    rebuildSections();
}

template <class F> void IniDocument::splitRange(qsizetype from, qsizetype to, F f, bool firstOnly) const
{
    const char *data = m_file.constData();
    qsizetype lineStart = from;
    while (lineStart < to) {
        // The line ends at the first CR or LF.
        const qsizetype at = findBreak(data, lineStart, to);
        if (at == to)
            break;
        Line line;
        line.offset = lineStart;
        line.length = at - lineStart;
        if (data[at] == '\n') {
            line.ending = Lf;
            lineStart = at + 1;
        } else if (at + 1 < to && data[at + 1] == '\n') {
            line.ending = CrLf;
            lineStart = at + 2;
        } else {
            line.ending = Cr;
            lineStart = at + 1;
        }
        f(line);
        if (firstOnly)
            return;
    }
    if (lineStart < to)
        f(Line{lineStart, to - lineStart, None});
}

void IniDocument::split(const Block &block) const
{
    const qsizetype fileBytes = std::max<qsizetype>(block.restEnd - block.rest, 0);
    const qsizetype writtenBytes = std::max<qsizetype>(block.writtenRestEnd - block.writtenRest, 0);
    if (fileBytes == 0 && writtenBytes == 0)
        return;
    // About one line per 25 bytes.
    const size_t expected = block.lines.size() + size_t(fileBytes + writtenBytes) / 25 + 1;
    if (block.lines.capacity() < expected) {
        std::vector<Line> lines = takeLines(expected);
        lines.insert(lines.end(), block.lines.begin(), block.lines.end());
        block.lines.swap(lines);
    }
    if (fileBytes > 0)
        splitRange(block.rest, block.restEnd, [&block](const Line &line) { block.lines.push_back(line); });
    block.rest = block.restEnd = 0;
    const char *data = m_written.constData();
    for (qsizetype at = block.writtenRest; at < block.writtenRestEnd;) {
        const qsizetype end = findBreak(data, at, block.writtenRestEnd); // the CR of its CR LF
        block.lines.push_back(Line{at, end - at, CrLf, true, true});
        at = end + 2;
    }
    block.writtenRest = block.writtenRestEnd = 0;
}

void IniDocument::splitAll() const
{
    for (const Block &block : m_blocks)
        split(block);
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
    // Into the last document's buffer when it is large enough.
    QByteArray bytes;
    bytes.swap(spares().file);
    const qint64 expected = file.size();
    bytes.resize(qsizetype(expected));
    const qint64 got = file.read(bytes.data(), expected);
    if (got >= 0) {
        bytes.resize(qsizetype(got));
        bytes += file.readAll(); // grown since
    }
    if (got < 0 || file.error() != QFileDevice::NoError) {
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
    bool written = file.write(m_bom) == m_bom.size();
    forEachRun([&](const char *data, qsizetype length) {
        written = written && file.write(data, length) == length;
    });
    if (!written) {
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
    forEachRun([&](const char *, qsizetype length) { size += length; });
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    std::memcpy(p, m_bom.constData(), size_t(m_bom.size()));
    p += m_bom.size();
    forEachRun([&](const char *data, qsizetype length) {
        std::memcpy(p, data, size_t(length));
        p += length;
    });
    return out;
}

template <class F> void IniDocument::forEachRun(F f) const
{
    // Lines that lie one after another in their buffer go out in one piece.
    static const char endings[][3] = {"", "\r\n", "\n", "\r"};
    const char *run = nullptr;
    qsizetype runLength = 0;
    bool runWritten = false;
    const auto extend = [&](bool written, const char *from, qsizetype length) {
        if (runLength && runWritten == written && run + runLength == from) {
            runLength += length;
            return;
        }
        if (runLength)
            f(run, runLength);
        run = from;
        runLength = length;
        runWritten = written;
    };
    for (const Block &block : m_blocks) {
        for (const Line &line : block.lines) {
            const char *from = text(line).data();
            const qsizetype endLength = line.ending == CrLf ? 2 : line.ending == None ? 0 : 1;
            if (line.endingFollows) {
                extend(line.written, from, line.length + endLength);
                continue;
            }
            if (runLength)
                f(run, runLength);
            runLength = 0;
            if (line.length)
                f(from, line.length);
            if (endLength)
                f(endings[line.ending], endLength);
        }
        // The unsplit bytes: file lines, then written lines.
        if (block.rest < block.restEnd)
            extend(false, m_file.constData() + block.rest, block.restEnd - block.rest);
        if (block.writtenRest < block.writtenRestEnd)
            extend(true, m_written.constData() + block.writtenRest, block.writtenRestEnd - block.writtenRest);
    }
    if (runLength)
        f(run, runLength);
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
    split(block);
    block.keys.clear();
    block.keys.reserve(std::max(qsizetype(block.lines.size()), block.expectedKeys));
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

void IniDocument::grow(qsizetype n)
{
    // A whole save writes about as much as the file holds: room for that at once.
    const qsizetype size = std::max({m_written.size() * 2, m_file.size() + m_file.size() / 8 + 4096, m_used + n});
    QByteArray &kept = spares().written;
    if (m_written.capacity() < size && kept.capacity() >= size && kept.isDetached()) {
        kept.resize(size);
        if (m_used)
            std::memcpy(kept.data(), m_written.constData(), size_t(m_used));
        m_written.swap(kept);
        kept = QByteArray();
        return;
    }
    m_written.resize(size);
}

inline char *IniDocument::writable(qsizetype n)
{
    if (m_written.size() - m_used < n)
        grow(n);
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

inline bool IniDocument::isEmptyLine(const Line &line) const
{
    const char *p = text(line).data();
    for (qsizetype i = 0; i < line.length; ++i)
        if (!isBlank(p[i]))
            return false;
    return true;
}

IniDocument::Line *IniDocument::lastLine()
{
    for (auto b = m_blocks.rbegin(); b != m_blocks.rend(); ++b) {
        split(*b);
        if (!b->lines.empty())
            return &b->lines.back();
    }
    return nullptr;
}

bool IniDocument::writingTo(QByteArrayView section) const
{
    return m_lastWriteBlock >= 0 && m_lastWriteSection.size() == section.size()
           && std::memcmp(m_lastWriteSection.constData(), section.data(), size_t(section.size())) == 0;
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
    qsizetype keyBegin = 0;
    const qsizetype keyEnd = encodeKeyInto(p, key, &keyBegin);
    const qsizetype valueLength = encodeLineRest(p, keyEnd, value);
    const Line fresh{m_used + keyBegin, keyEnd - keyBegin + 1 + valueLength, CrLf, true, true};
    m_used += keyEnd + 1 + valueLength + 2;

    // The usual case of a save: a plain key new to the section written before,
    // found absent and added in one probe. Everything else takes the full path.
    const QByteArrayView keyView(p + keyBegin, keyEnd - keyBegin);
    if (writingTo(section) && readsAsKey(keyView)) {
        Block &block = m_blocks[size_t(m_lastWriteBlock)];
        // Right after the last line when that one is not empty and ends (an
        // indexed block has all its lines split).
        if (block.indexed && block.lines.back().ending != None && !isEmptyLine(block.lines.back())) {
            const size_t at = block.lines.size();
            if (block.keys.insertOrFind(foldedHash(keyView), qsizetype(at)) < 0) {
                block.lines.push_back(fresh);
                return;
            }
        }
    }
    placeKeyLine(section, fresh, keyEnd - keyBegin);
}

void IniDocument::setTexts(QByteArrayView section, const QList<QPair<QString, QString>> &pairs)
{
    const qsizetype n = pairs.size();
    qsizetype i = 0;
    while (i < n) {
        // One call finds the block (or makes it); then, while the keys stay plain
        // and new, they go in as setText() would put them, without its checks.
        setText(section, pairs[i].first, pairs[i].second);
        ++i;
        if (i == n || !writingTo(section))
            continue;
        Block &block = m_blocks[size_t(m_lastWriteBlock)];
        if (!block.indexed || block.lines.back().ending == None || isEmptyLine(block.lines.back()))
            continue;
        i = appendNewKeys(block, pairs, i);
    }
}

namespace {

// One key line of a bulk write at p: "key=value" CR LF, as setText() writes it.
// The bytes used, or -1 for a key that must take the general path (it reads
// back as a header, a comment or another key).
struct EncodedLine {
    qsizetype keyBegin = 0;
    qsizetype lineLength = 0; // from keyBegin, without the line end
    quint32 hash = 0;
};

Q_ALWAYS_INLINE qsizetype encodeKeyLine(char *p, const QPair<QString, QString> &pair, EncodedLine *line)
{
    qsizetype keyBegin = 0;
    qsizetype keyEnd = encodePlain<true>(p, pair.first, &line->hash);
    if (keyEnd < 0) {
        // Blanks to trim or bytes beyond ASCII.
        keyEnd = encodeKeyInto(p, pair.first, &keyBegin);
        const QByteArrayView key(p + keyBegin, keyEnd - keyBegin);
        if (!readsAsKey(key))
            return -1;
        line->hash = foldedHash(key);
    }
    const qsizetype valueLength = encodeLineRest(p, keyEnd, pair.second);
    line->keyBegin = keyBegin;
    line->lineLength = keyEnd - keyBegin + 1 + valueLength;
    return keyEnd + 1 + valueLength + 2;
}

} // namespace

inline void IniDocument::makeRoom(qsizetype used, qsizetype most, char **buffer, qsizetype *room)
{
    if (*room - used >= most)
        return;
    m_used = used;
    grow(most);
    *buffer = m_written.data();
    *room = m_written.size();
}

qsizetype IniDocument::appendNewKeys(Block &block, const QList<QPair<QString, QString>> &pairs, qsizetype i)
{
    // A section that is about to be filled, as a save fills the user
    // variables after clearing them, takes no index while it fills.
    if (block.lines.size() <= 64)
        return appendFreshKeys(block, pairs, i);
    const qsizetype n = pairs.size();
    block.lines.reserve(block.lines.size() + size_t(n - i));
    block.keys.reserve(qsizetype(block.lines.size()) + (n - i));
    // In batches: encoded and hashed first, their index slots fetched ahead,
    // then put in, so that the index's cache misses overlap.
    constexpr qsizetype batch = 32;
    EncodedLine pending[batch];
    qsizetype starts[batch];
    // In locals, as stores through the byte pointers could otherwise be
    // taken to change them.
    char *buffer = m_written.data();
    qsizetype room = m_written.size();
    qsizetype used = m_used;
    while (i < n) {
        qsizetype count = 0;
        bool stopped = false;
        for (; count < batch && i + count < n; ++count) {
            const QPair<QString, QString> &pair = pairs[i + count];
            makeRoom(used, (pair.first.size() + pair.second.size()) * 3 + 3, &buffer, &room);
            const qsizetype bytes = encodeKeyLine(buffer + used, pair, &pending[count]);
            if (bytes < 0) {
                stopped = true;
                break;
            }
            block.keys.prefetch(pending[count].hash);
            starts[count] = used;
            used += bytes;
        }
        for (qsizetype k = 0; k < count; ++k, ++i) {
            const EncodedLine &entry = pending[k];
            // A key already there (or one sharing its hash) takes the general
            // path, and the bytes of the batch from it on are dropped.
            if (block.keys.insertOrFind(entry.hash, qsizetype(block.lines.size())) >= 0) {
                m_used = starts[k];
                return i;
            }
            Line &line = block.lines.emplace_back(); // filled in place, not copied from the stack
            line.offset = starts[k] + entry.keyBegin;
            line.length = entry.lineLength;
            line.written = true;
        }
        if (stopped)
            break;
    }
    m_used = used;
    return i;
}

qsizetype IniDocument::appendFreshKeys(Block &block, const QList<QPair<QString, QString>> &pairs, qsizetype i)
{
    // Thousands of probes into an index of thousands of slots miss the cache;
    // a bit per hash in a filter that stays in it finds the few keys that may
    // repeat one before them, and only those are compared. The lines stay one
    // run of bytes, split and indexed again when they are next asked for.
    constexpr quint32 filterBits = 1u << 18;
    thread_local std::vector<quint64> seen;
    seen.assign(filterBits / 64, 0);
    std::vector<quint32> suspects; // hashes whose bit was set already
    const auto probe = [&suspects](quint32 hash) {
        quint64 &word = seen[(hash & (filterBits - 1)) / 64];
        const quint64 bit = 1ull << (hash & 63);
        if (word & bit)
            suspects.push_back(hash);
        word |= bit;
    };
    struct Entry {
        quint32 hash;
        quint32 line;
    };
    std::vector<Entry> present; // the keys there already
    QByteArrayView key;
    for (size_t l = 1; l < block.lines.size(); ++l)
        if (keyName(text(block.lines[l]), &key)) {
            present.push_back(Entry{foldedHash(key), quint32(l)});
            probe(present.back().hash);
        }
    const size_t firstNew = block.lines.size();
    const qsizetype firstPair = i;
    std::vector<quint32> hashes; // of the new lines, in order
    hashes.reserve(size_t(pairs.size() - i));

    const qsizetype n = pairs.size();
    char *buffer = m_written.data();
    qsizetype room = m_written.size();
    const qsizetype begin = m_used;
    qsizetype used = m_used;
    for (; i < n; ++i) {
        const QPair<QString, QString> &pair = pairs[i];
        makeRoom(used, (pair.first.size() + pair.second.size()) * 3 + 3, &buffer, &room);
        char *p = buffer + used;
        EncodedLine encoded;
        qsizetype bytes = encodeKeyLine(p, pair, &encoded);
        if (bytes < 0)
            break;
        if (encoded.keyBegin) {
            // Trimmed blanks before the key: the line moves up to keep the run whole.
            std::memmove(p, p + encoded.keyBegin, size_t(encoded.lineLength + 2));
            bytes -= encoded.keyBegin;
        }
        probe(encoded.hash);
        hashes.push_back(encoded.hash);
        used += bytes;
    }
    m_used = used;

    size_t repeat = hashes.size(); // the first new line that may repeat a key, by its place
    if (!suspects.empty()) {
        // Every entry whose bit a suspect shares, ordered by hash, then line.
        seen.assign(filterBits / 64, 0);
        for (const quint32 hash : suspects)
            seen[(hash & (filterBits - 1)) / 64] |= 1ull << (hash & 63);
        const auto shares = [](quint32 hash) { return (seen[(hash & (filterBits - 1)) / 64] >> (hash & 63)) & 1; };
        std::vector<Entry> shared;
        for (const Entry &entry : present)
            if (shares(entry.hash))
                shared.push_back(entry);
        for (size_t k = 0; k < hashes.size(); ++k)
            if (shares(hashes[k]))
                shared.push_back(Entry{hashes[k], quint32(firstNew + k)});
        std::sort(shared.begin(), shared.end(), [](const Entry &a, const Entry &b) {
            return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
        });
        // From the first new line whose hash an earlier line has, the keys take
        // the general path, which compares the names.
        for (size_t k = 1; k < shared.size(); ++k)
            if (shared[k].hash == shared[k - 1].hash && shared[k].line >= firstNew)
                repeat = std::min<size_t>(repeat, shared[k].line - firstNew);
    }
    qsizetype end = used;
    if (repeat < hashes.size()) {
        end = begin;
        for (size_t k = 0; k < repeat; ++k)
            end = findBreak(m_written.constData(), end, used) + 2;
        m_used = end;
        i = firstPair + qsizetype(repeat);
    }
    block.writtenRest = begin;
    block.writtenRestEnd = end;
    block.keys.clear();
    block.indexed = false;
    return i;
}

void IniDocument::placeKeyLine(QByteArrayView section, Line fresh, qsizetype keyLength)
{
    // A key starting with "[" or ";" or holding "=" reads back as a header, a
    // comment or another key, as the per-call writer reads it on its next call:
    // the lines are read afresh here too.
    const QByteArrayView key(m_written.constData() + fresh.offset, keyLength);
    const bool readsOtherwise = !key.isEmpty() && !readsAsKey(key);
    placeLine(section, fresh, keyLength);
    if (readsOtherwise)
        parse(toBytes());
}

void IniDocument::placeLine(QByteArrayView section, Line fresh, qsizetype keyLength)
{
    const qsizetype keyOffset = fresh.offset;
    const auto keyView = [&] { return QByteArrayView(m_written.constData() + keyOffset, keyLength); };

    // A save writes many keys of one section in a row.
    qsizetype b = m_lastWriteBlock;
    if (!writingTo(section)) {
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
    // After the section's last non-empty line, so that the empty lines
    // before the next header stay there.
    const auto insertAt = [&block, this] {
        size_t last = block.lines.size() - 1;
        while (last > 0 && isEmptyLine(block.lines[last]))
            --last;
        return last + 1;
    };
    const auto insert = [&block](size_t at, const Line &line) {
        Line &before = block.lines[at - 1];
        if (before.ending == None) {
            before.ending = CrLf;
            before.endingFollows = false;
        }
        if (at == block.lines.size())
            block.lines.push_back(line);
        else
            block.lines.insert(block.lines.begin() + qsizetype(at), line);
    };
    if (block.indexed) {
        // One probe for a key new to the section, the usual case in a save.
        // Only empty lines follow the new one, so no indexed key moves.
        const size_t at = insertAt();
        if (block.keys.insertOrFind(hash, qsizetype(at)) < 0) {
            insert(at, fresh);
            return;
        }
    }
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
    const size_t at = insertAt();
    insert(at, fresh);
    block.keys.insertIfAbsent(hash, qsizetype(at));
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
        if (block.writtenRest < block.writtenRestEnd)
            split(block); // a bulk write before the clearing: rare
        size_t from = 0;
        bool keepKeys = true;
        qsizetype unsplit = 0;
        if (block.rest < block.restEnd) // about one line per 25 bytes, enough for the index to start with
            unsplit = (block.restEnd - block.rest) / 25 + 1;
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
            // A save writes about as many keys back as it cleared.
            header.expectedKeys = qsizetype(block.lines.size()) + unsplit;
            header.lines = takeLines(size_t(header.expectedKeys));
            header.lines.push_back(block.lines[0]);
            m_blocks.push_back(std::move(header));
            from = 1;
        }
        std::vector<Line> &out = m_blocks.back().lines;
        const auto take = [&](const Line &line) {
            const char *p = text(line).data();
            qsizetype at = 0;
            while (at < line.length && isBlank(p[at]))
                ++at;
            if (at == line.length)
                return; // empty
            const bool comment = p[at] == ';' || (p[at] == '/' && at + 1 < line.length && p[at + 1] == '/');
            if (keepKeys || comment)
                out.push_back(line); // its bytes as they were
        };
        for (size_t i = from; i < block.lines.size(); ++i)
            take(block.lines[i]);
        // Lines of a cleared section that start with none of "; / blank" all go.
        if (block.rest < block.restEnd && (keepKeys || block.mayHoldComments))
            splitRange(block.rest, block.restEnd, take);
    }
    for (Block &block : old)
        recycle(block);
    rebuildSections();
}

qsizetype IniDocument::lineCount() const
{
    splitAll();
    qsizetype count = 0;
    for (const Block &block : m_blocks)
        count += qsizetype(block.lines.size());
    return count;
}
