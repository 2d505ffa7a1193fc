#pragma once

#include "config/ConfigText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// scorekeep.cfg held in memory as its lines of 8-bit text, grouped by section.
// Answers and applies single-key reads and writes under the same rules as
// ConfigStore's ReadIni and WriteIni, which go to the file on every call, so a
// whole load reads the file once and a whole save writes it once.
//
// Reading:
//  - A line ends at CR LF, LF or a lone CR; the last line may have no end. A
//    UTF-8 byte-order mark in front is kept apart and written back.
//  - Blanks are spaces and tabs. Names match without regard to ASCII case.
//  - A header is a line whose first non-blank character is "["; its name runs
//    from there to the first "]" (or the line's end), blanks around it ignored.
//    Lines before the first header belong to no section.
//  - A key line is any other line of a section that holds "=" and does not start
//    with ";" after blanks; it splits at its first "=". Its key and value are
//    read without the blanks around them, and one matching pair of outer quotes
//    (" or ') around the value is dropped.
//  - With duplicate sections or keys, the first one wins.
//  - A missing section or key reads as the empty text; a value comes whole.
// Writing one key:
//  - Line breaks in the section, key or value are written as spaces; blanks
//    around the section and key are dropped, the value's are kept.
//  - A section name holding "]" would never read back, nor would a key that
//    keyProblem() names a problem of: the write is refused.
//  - An existing key is replaced in place, spelled as the file spells it.
//  - A new key goes after the last non-empty line of its section, so the empty
//    lines before the next header stay there.
//  - A missing section goes at the end of the file: a CR LF first if the last
//    line has no end, then two empty lines, the header and the key.
//  - Every line written ends with CR LF; every other line keeps its bytes and
//    its line end.
// Clearing sections (before every save):
//  - A section start is a line beginning with "[" after blanks; a section is
//    cleared from a line that reads "[" + its name + "]" (blanks around it and
//    case aside) to the next section start.
//  - Empty and blank-only lines go; two empty lines go before every section start.
//  - In a cleared section its header and comments ("//" or ";" after blanks)
//    stay. Of its other lines, either all go, or only the key lines whose key
//    the save writes again (the caller tells which); elsewhere every line stays.
//  - Each line kept keeps its bytes and ends with CR LF.
//  - Clearing no section changes nothing.
class IniDocument {
public:
    IniDocument();
    // When each section's key index is built: with the parse, or at the section's
    // first lookup, for a document whose sections are cleared before any lookup.
    enum class Indexing { AtParse, AtFirstLookup };
    static IniDocument fromBytes(const QByteArray &bytes, Indexing indexing = Indexing::AtParse);
    QByteArray toBytes() const;
    // The bytes the document was read from, as they were; toBytes() gives the
    // same until the document changes.
    const QByteArray &loadedBytes() const { return m_bytes; }

    // A missing file gives an empty document and true; any other read failure
    // false: also anything but a regular file, and a file past files::LargestFile.
    bool load(const QString &path, QString *error = nullptr);
    // Replaces the file in one step, as files::replaceFile() does; inPlace
    // is set when the folder allowed only a write in place.
    bool save(const QString &path, QString *error = nullptr, bool *inPlace = nullptr) const;

    QByteArray value(QByteArrayView section, QByteArrayView key, bool *found = nullptr) const;
    // Why a key would not read back as that key (empty or blanks only, holds
    // "=", begins with "[", ";" or "//" after blanks); empty when it would. The
    // variable editor refuses such names by the same rules.
    static QString keyProblem(QByteArrayView key);
    // False, with a reason, when the section name or the key cannot be written.
    bool setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value, QString *error = nullptr);
    // The encoding the file was read in (see configtext::Encoding), or UTF-8 once
    // a text needed it.
    configtext::Encoding encoding() const { return m_encoding; }
    // Bytes of one line as text, as that line is read (configtext::lineEncoding).
    QString decoded(QByteArrayView bytes) const
    {
        return configtext::decode(bytes, configtext::lineEncoding(bytes, m_encoding));
    }
    // value() as text, decoded as its line is; a key the encoding cannot hold is missing.
    QString text(QByteArrayView section, QStringView key, bool *found = nullptr) const;
    // The names and values of keyNames(section) as text, each decoded as its
    // line is, a name's value as value() finds it.
    QList<QPair<QString, QString>> keyTexts(QByteArrayView section) const;
    // A text as the document writes it. A text that the Windows code page cannot
    // hold, or that would read back as UTF-8, turns the whole document into
    // UTF-8 first: each line is converted from the encoding it was read in, so
    // its text stays as the window showed it.
    QByteArray encodedText(QStringView text);
    // The first character that turned a Windows code page document into UTF-8;
    // empty while none has.
    QString utf8Cause() const { return m_utf8Cause; }
    // setValue() of texts, encoded as encodedText() does.
    bool setText(QByteArrayView section, QStringView key, QStringView value, QString *error = nullptr);
    // setText() of every pair into one section, in order; a pair that cannot be
    // written is passed over, and the first reason given.
    bool setTexts(QByteArrayView section, const QList<QPair<QString, QString>> &pairs, QString *error = nullptr);
    // The key lines of the section that reads find, in file order, each ending
    // in CR LF, and the encoding they are in.
    struct KeyLines {
        QByteArray bytes;
        configtext::Encoding encoding = configtext::Encoding::Utf8;
    };
    KeyLines keyLines(QByteArrayView section) const;
    // Key lines added to a section that holds none, in a document in their
    // encoding, as setTexts() adds lines: the lines setTexts() made in a section
    // without keys, added again, give the same bytes as setTexts() of the same
    // pairs, without making the lines again. False, changing nothing, when the
    // section holds a key line or the document is in another encoding.
    bool addKeyLines(QByteArrayView section, const KeyLines &lines);

    // A section to clear. With writtenBack, only the key lines whose key (without
    // its blanks) it accepts go, and every other line stays; without it, every
    // line but the header and the comments goes.
    struct ClearedSection {
        QByteArray name;
        std::function<bool(QByteArrayView key)> writtenBack;
    };
    // The result equals clearing the sections one after another.
    void clearSectionKeys(const QList<ClearedSection> &sections);
    // Every line but the header and the comments goes.
    void clearSectionKeys(QByteArrayView section);
    void clearSectionKeys(const QList<QByteArray> &sections);

    // The names of the key lines under every header that is "[" + section + "]"
    // (as the clearing matches it), in file order; comment lines ("//" or ";")
    // and lines without "=" are none. Names come without their blanks.
    QList<QByteArray> keyNames(QByteArrayView section) const;

    // Drops every line of the key from the section that reads find, so that
    // the key reads as missing afterwards; the number of lines dropped.
    int removeKey(QByteArrayView section, QByteArrayView key);

    // A key as reads find it: section and key spelled as the file spells them first.
    struct KeyEntry {
        QByteArray section;
        QByteArray key;
        QByteArray value;
    };
    // Every key that reads find, once each, in file order. Lines before the
    // first header and a repeated section's lines are not found.
    QList<KeyEntry> keyEntries() const;

private:
    enum class End { CrLf, Lf, Cr, None };
    // A line's text views the loaded bytes or a text the document keeps; neither
    // changes nor goes while the document lives, and a copy shares them.
    struct Line {
        QByteArrayView text;
        End end = End::CrLf;
    };
    // Folded key name -> index of the first key line of that name. A name
    // without capitals is its own folded form, so it views its line.
    using KeyIndex = QHash<QByteArrayView, qsizetype>;
    // The lines before the first header, or one section from its header on.
    struct Block {
        bool isSection = false;
        QByteArray foldedName;
        std::vector<Line> lines; // a section's header first
        // Built when first needed.
        mutable KeyIndex keys;
        mutable bool indexed = false;
    };

    void indexSections();
    QByteArrayView keep(QByteArray text) const;
    qsizetype findBlock(QByteArrayView section) const;
    void indexKeys(const Block &block) const;
    qsizetype findKey(const Block &block, QByteArrayView key) const;
    // The section name as written, without line breaks and blanks; false, with
    // the reason, when it holds "]".
    bool checkedSection(QByteArrayView *section, QByteArray *spaced, QString *error) const;
    // The line "key=value" as written, after what line holds; false, with the
    // reason, for a key that would not read back.
    static bool keyLineOf(QByteArrayView key, QByteArrayView value, QByteArray *line, qsizetype *keySize,
                          QString *error);
    // An existing key line takes the value of line, keeping its key's spelling.
    void replaceValue(Line &existing, QByteArrayView line, qsizetype keySize) const;
    // Where a new key line of the section goes: after its last non-empty line.
    static qsizetype insertionPoint(Block &block);
    // The first key line of key in section, or nullptr.
    const Line *keyLine(QByteArrayView section, QByteArrayView key) const;
    // The folded key of a key line, or false for any other line.
    bool indexName(QByteArrayView line, QByteArrayView *name) const;
    // A key line whose key the section does not hold, after its last non-empty line.
    void insertLine(qsizetype blockIndex, QByteArrayView text);
    // text as encodedText() gives it, into bytes, whose buffer serves text after text.
    void encodeInto(QStringView text, QByteArray *bytes);
    void appendSection(QByteArrayView section, QByteArrayView keyLine);
    static bool holdsKey(const Block &block);

    QByteArray m_bytes; // as loaded
    configtext::Encoding m_encoding = configtext::Encoding::Utf8;
    QString m_utf8Cause;
    // Written lines and the folded names of keys with capitals. Only ever added
    // to: lines and indexes view them.
    mutable std::vector<QByteArray> m_kept;
    QByteArray m_bom;
    std::vector<Block> m_blocks;             // m_blocks[0] holds the lines before the first header
    QHash<QByteArray, qsizetype> m_sections; // blocks by folded name
};
