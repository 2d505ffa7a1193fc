#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

// scorekeep.cfg held in memory as its lines of 8-bit text. Answers and applies
// single-key reads and writes under the same rules as the per-call reader and
// writer, so a whole load reads the file once and a whole save writes it once.
//
// Rules (those of the Windows profile functions): names match without regard to
// ASCII case; blanks around a key, the "=" and a value are ignored on reading; a
// line splits at its first "="; one matching pair of outer quotes around a value
// is dropped on reading; a line starting with ";" is a comment; lines before the
// first header belong to no section; a section name runs from "[" to the first
// "]"; with duplicate sections or keys the first one wins. Lines that no write
// touches keep their bytes and their line ends.
class IniDocument {
public:
    IniDocument();
    // Its large buffers go to the next document of this thread.
    ~IniDocument();
    IniDocument(const IniDocument &) = default;
    IniDocument &operator=(const IniDocument &) = default;
    IniDocument(IniDocument &&) noexcept = default;
    IniDocument &operator=(IniDocument &&) noexcept = default;
    static IniDocument fromBytes(const QByteArray &bytes);

    // A missing file gives an empty document and true; any other read failure false.
    bool load(const QString &path, QString *error = nullptr);
    // Replaces the file in one step (temporary file in the same folder, flushed,
    // renamed over it, permissions kept). On failure the old file stays whole.
    bool save(const QString &path, QString *error = nullptr) const;

    QByteArray toBytes() const;

    // A missing section or key reads as empty; the value comes whole.
    QByteArray value(QByteArrayView section, QByteArrayView key, bool *found = nullptr) const;
    // Line breaks in any of the three texts are written as spaces: a value must
    // never split into lines of its own.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    // setValue() of texts, encoded as configtext::encode() does, without a copy.
    void setText(QByteArrayView section, QStringView key, QStringView value);
    // setText() of every pair into one section, in order, with the same bytes as
    // one call per pair; a save's thousands of user variables go in one sweep.
    void setTexts(QByteArrayView section, const QList<QPair<QString, QString>> &pairs);

    // Drops the key lines of one section, with the line rules of the section
    // clearing: two empty lines before every header, empty lines dropped,
    // comments ("//" or ";") and headers kept.
    void clearSectionKeys(QByteArrayView section);
    // The same for several sections at once; the result equals clearing them one
    // after another.
    void clearSectionKeys(const QList<QByteArray> &sections);

    // Calls f(QByteArrayView line) for every line, in order, without copies.
    template <class F> void forEachLine(F f) const
    {
        splitAll();
        for (const Block &block : m_blocks)
            for (const Line &line : block.lines)
                f(text(line));
    }
    qsizetype lineCount() const;

private:
    enum Ending : quint8 { None, CrLf, Lf, Cr };
    // A line is a span of the file's bytes as read, or of the texts written since.
    struct Line {
        qsizetype offset = 0;
        qsizetype length = 0;
        Ending ending = CrLf;
        bool written = false;
        // Its line end follows its text in its buffer, so runs of lines copy at once.
        bool endingFollows = true;
    };
    // Folded key hash -> line index of the first key with that hash; open
    // addressing, as a save puts thousands of keys into one section.
    class KeyIndex {
    public:
        void clear() { m_slots.clear(); m_count = 0; }
        void reserve(qsizetype count);
        qsizetype find(quint32 hash) const;
        void insertIfAbsent(quint32 hash, qsizetype line);
        // The line of the first key with that hash, or -1 after adding line for it.
        // Inline: a save adds thousands of keys in a row.
        qsizetype insertOrFind(quint32 hash, qsizetype line)
        {
            if (size_t(m_count + 1) * 4 > m_slots.size() * 3)
                reserve(m_count + 1);
            const size_t mask = m_slots.size() - 1;
            for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
                Slot &slot = m_slots[i];
                if (slot.hash == hash)
                    return slot.line;
                if (!slot.hash) {
                    slot = Slot{hash, quint32(line)};
                    ++m_count;
                    return -1;
                }
            }
        }
        // Starts loading the slot a probe for hash begins with; the table must
        // have been reserved. (Under a test for an empty table GCC drops the
        // prefetch altogether.)
        void prefetch(quint32 hash) const
        {
#if defined(__GNUC__)
            Q_ASSERT(!m_slots.empty());
            __builtin_prefetch(m_slots.data() + (size_t(hash) & (m_slots.size() - 1)));
#else
            Q_UNUSED(hash);
#endif
        }

        // Hands the table's memory on to the next index to be reserved.
        void recycle();

    private:
        struct Slot {
            quint32 hash = 0; // 0: empty
            quint32 line = 0;
        };
        static std::vector<Slot> &spare();
        std::vector<Slot> m_slots;
        qsizetype m_count = 0;
    };
    // The lines before the first header, or one section from its header on.
    struct Block {
        bool isSection = false;
        QByteArray foldedName;
        mutable std::vector<Line> lines;
        // File bytes [rest, restEnd) after the lines: the block's lines not split yet.
        mutable qsizetype rest = 0;
        mutable qsizetype restEnd = 0;
        // Then m_written bytes [writtenRest, writtenRestEnd): the key lines of a
        // bulk write, each ending in CR LF, not split yet.
        mutable qsizetype writtenRest = 0;
        mutable qsizetype writtenRestEnd = 0;
        bool mayHoldComments = true; // a line there starts with ";", "/" or a blank
        mutable KeyIndex keys; // built on demand
        mutable bool indexed = false;
        qsizetype expectedKeys = 0; // room the key index makes at once
    };

    QByteArrayView text(const Line &line) const
    {
        return QByteArrayView((line.written ? m_written : m_file).constData() + line.offset, line.length);
    }
    // Memory from the system costs a page fault a page, and a save of
    // thousands of keys fills a megabyte: the last document's buffers are kept
    // for the next one.
    struct Spares;
    static Spares &spares();
    static std::vector<Line> takeLines(size_t atLeast);
    static void recycle(Block &block);

    void parse(const QByteArray &bytes);
    // Calls f(data, length) for the file's bytes after the byte-order mark, in order.
    template <class F> void forEachRun(F f) const;
    // Calls f(Line) for the lines of file bytes [from, to), which start a line.
    template <class F> void splitRange(qsizetype from, qsizetype to, F f, bool firstOnly = false) const;
    void split(const Block &block) const;
    void splitAll() const;
    void rebuildSections();
    qsizetype findSection(QByteArrayView section) const;
    void indexKeys(const Block &block) const;
    qsizetype findKey(const Block &block, QByteArrayView key, quint32 hash) const;
    Line appendText(std::initializer_list<QByteArrayView> parts);
    // Room for n more bytes at the end of m_written.
    char *writable(qsizetype n);
    // The same for a loop that keeps its place (used) and the buffer in locals.
    void makeRoom(qsizetype used, qsizetype most, char **buffer, qsizetype *room);
    void grow(qsizetype n);
    bool isEmptyLine(const Line &line) const;
    // Puts the key line just appended to m_written (key of keyLength bytes) in place.
    // Whether section is the one the last write went to, as given.
    bool writingTo(QByteArrayView section) const;
    void placeKeyLine(QByteArrayView section, Line fresh, qsizetype keyLength);
    // setTexts() from pair i on into block, whose last line is a non-empty key
    // line: the plain new keys in a row; the first pair not taken returned.
    qsizetype appendNewKeys(Block &block, const QList<QPair<QString, QString>> &pairs, qsizetype i);
    // appendNewKeys() into a section holding few lines: without the index.
    qsizetype appendFreshKeys(Block &block, const QList<QPair<QString, QString>> &pairs, qsizetype i);
    void placeLine(QByteArrayView section, Line fresh, qsizetype keyLength);
    // A section missing from the file goes at its end, with the key line fresh.
    void appendSection(QByteArrayView section, Line fresh, qsizetype keyLength);
    Line *lastLine();

    QByteArray m_bom;
    QByteArray m_file;    // the bytes read, shared, never changed
    QByteArray m_written; // the lines written since, each followed by CR LF
    qsizetype m_used = 0; // bytes of m_written in use; the rest is room to grow
    std::vector<Block> m_blocks; // m_blocks[0] holds the lines before the first header
    QHash<QByteArray, qsizetype> m_sections; // folded name -> first block of that name
    mutable QByteArray m_lastSection;        // the last name looked up, as given
    mutable qsizetype m_lastBlock = -1;
    QByteArray m_lastWriteSection; // the same for writes, before trimming
    qsizetype m_lastWriteBlock = -1;
};
