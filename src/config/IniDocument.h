#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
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
    static IniDocument fromBytes(const QByteArray &bytes);

    // A missing file gives an empty document and true; any other read failure false.
    bool load(const QString &path, QString *error = nullptr);
    // Replaces the file in one step (temporary file in the same folder, flushed,
    // renamed over it, permissions kept). On failure the old file stays whole.
    bool save(const QString &path, QString *error = nullptr) const;

    QByteArray toBytes() const;

    // A missing section or key reads as empty; the value comes whole.
    QByteArray value(const QByteArray &section, const QByteArray &key, bool *found = nullptr) const;
    // Line breaks in any of the three texts are written as spaces: a value must
    // never split into lines of its own.
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);

    // Drops the key lines of one section, with the line rules of the section
    // clearing: two empty lines before every header, empty lines dropped,
    // comments ("//" or ";") and headers kept.
    void clearSectionKeys(const QByteArray &section);

    // The file's lines without their line ends, for line scans.
    QList<QByteArray> lines() const;
    qsizetype lineCount() const;

private:
    enum Ending : quint8 { None, CrLf, Lf, Cr };
    struct Line {
        QByteArray text;
        Ending ending = CrLf;
    };
    // The lines before the first header, or one section from its header on.
    struct Block {
        bool isSection = false;
        QByteArray foldedName;
        QList<Line> lines;
        // Key name (folded) -> line index; first occurrence wins. Built on demand.
        mutable QHash<QByteArray, qsizetype> keys;
        mutable bool indexed = false;
    };

    void parse(const QByteArray &bytes);
    void appendLine(QByteArray text, Ending ending);
    void rebuildSections();
    const Block *findSection(const QByteArray &foldedName) const;
    Block *findSection(const QByteArray &foldedName);
    static void indexKeys(const Block &block);
    Line *lastLine();

    QByteArray m_bom;
    std::vector<Block> m_blocks; // m_blocks[0] holds the lines before the first header
    QHash<QByteArray, qsizetype> m_sections; // folded name -> first block of that name
};
