#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// scorekeep.cfg held in memory as its lines of 8-bit text. Answers and applies
// single-key reads and writes under the same rules as the per-call reader and
// writer, so a whole load reads the file once and a whole save writes it once.
class IniDocument {
public:
    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray &bytes);

    // A missing file gives an empty document and true; any other read failure false.
    bool load(const QString &path, QString *error = nullptr);
    // Replaces the file in one step (temporary file in the same folder, flushed,
    // renamed over it, permissions kept). On failure the old file stays whole.
    bool save(const QString &path, QString *error = nullptr) const;

    QByteArray toBytes() const;

    // Names match without regard to case. A missing section or key reads as empty.
    QByteArray value(const QByteArray &section, const QByteArray &key, bool *found = nullptr) const;
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);

    // Drops the key lines of one section, with the line rules of the section clearing.
    void clearSectionKeys(const QByteArray &section);

    // The file's lines without their line ends, for line scans.
    QList<QByteArray> lines() const;

private:
    struct Line {
        QByteArray text;   // without the line end
        QByteArray ending; // "\r\n", "\n", "\r" or empty for a last line without one
    };
    QByteArray m_bom;
    QList<Line> m_lines;
};
