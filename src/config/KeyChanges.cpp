/*
 * Compares two versions of the settings bytes and lists the keys that were added, removed or given
 * another value. Each version is read in two ways: IniDocument answers what a key's value is,
 * while a walk over the lines here gathers the order and spelling of sections and keys. between()
 * then follows the newer side's order, adds what only the older side holds, and compares the
 * decoded values.
 */
#include "config/KeyChanges.h"

#include "config/ConfigText.h"
#include "config/IniDocument.h"

#include <QHash>

namespace keychanges {

namespace {

struct Key {
    QString name;
    QString value;
};

struct Section {
    QString name;
    QList<QByteArray> order; // folded key names
    QHash<QByteArray, Key> keys;
};

struct FileKeys {
    QList<QByteArray> order; // folded section names
    QHash<QByteArray, Section> sections;
};

FileKeys keysOf(const QByteArray &bytes)
{
    const IniDocument document = IniDocument::fromBytes(bytes);
    FileKeys file;
    QByteArray section;
    bool inSection = false;
    qsizetype begin = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; // the reader keeps the mark apart
    while (begin < bytes.size()) {
        qsizetype end = begin;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArrayView line = QByteArrayView(bytes).sliced(begin, end - begin);
        // A CR LF at 3 and 4 moves begin to 5, a lone CR or LF at 3 moves it to 4. Without a line
        // end, begin lands one past the size, which ends the loop.
        begin = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        const QByteArrayView trimmed = configtext::trimmedBlanks(line);
        const configtext::Encoding encoding = configtext::lineEncoding(line, document.encoding());
        if (trimmed.startsWith('[')) {
            QByteArrayView name = trimmed.sliced(1);
            const qsizetype close = name.indexOf(']');
            if (close >= 0)
                name = name.first(close);
            section = configtext::trimmedBlanks(name).toByteArray();
            inSection = true;
            const QByteArray folded = section.toLower();
            // A repeated header keeps the place and spelling of the first, yet still becomes the
            // current section.
            if (!file.sections.contains(folded)) {
                file.order << folded;
                file.sections[folded].name = configtext::decode(section, encoding);
            }
            continue;
        }
        const qsizetype equals = trimmed.indexOf('=');
        if (!inSection || trimmed.startsWith(';') || equals < 0)
            continue;
        const QByteArrayView name = configtext::trimmedBlanks(trimmed.first(equals));
        Section &keys = file.sections[section.toLower()];
        const QByteArray folded = name.toByteArray().toLower();
        if (name.isEmpty() || keys.keys.contains(folded))
            continue;
        bool found = false;
        // Asked of the reader, so that outer quotes and duplicates follow its rules and not a
        // second set here.
        const QByteArray value = document.value(section, name, &found);
        if (!found)
            continue; // a later header of the same section, which the reader never reaches
        keys.order << folded;
        // Decoded by the encoding of the key's own line, so the same text in another encoding
        // compares equal in between().
        keys.keys.insert(folded, Key{configtext::decode(name, encoding), configtext::decode(value, encoding)});
    }
    return file;
}

} // namespace

QList<Change> between(const QByteArray &before, const QByteArray &after)
{
    const FileKeys older = keysOf(before);
    const FileKeys newer = keysOf(after);
    QList<QByteArray> sections = newer.order;
    for (const QByteArray &section : older.order)
        if (!newer.sections.contains(section))
            sections << section;

    QList<Change> changes;
    for (const QByteArray &sectionName : sections) {
        // value() gives an empty Section for a side without it, so all keys of the other side
        // count as added or removed.
        const Section was = older.sections.value(sectionName);
        const Section is = newer.sections.value(sectionName);
        QList<QByteArray> keys = is.order;
        for (const QByteArray &key : was.order)
            if (!is.keys.contains(key))
                keys << key;
        for (const QByteArray &key : keys) {
            Change change;
            change.section = is.name.isEmpty() ? was.name : is.name;
            change.inBefore = was.keys.contains(key);
            change.inAfter = is.keys.contains(key);
            const Key oldKey = was.keys.value(key);
            const Key newKey = is.keys.value(key);
            // Presence counts besides the text: a key added with an empty value compares "" with
            // "", but is still a change. A key name that only changed case is none.
            if (change.inBefore == change.inAfter && oldKey.value == newKey.value)
                continue;
            change.key = change.inAfter ? newKey.name : oldKey.name;
            change.before = oldKey.value;
            change.after = newKey.value;
            changes << change;
        }
    }
    return changes;
}

} // namespace keychanges
