#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What differs between two versions of the file key by key, as the file's
// reader finds the keys: every section, user variables, list entries and keys
// the window does not know alike.
namespace keychanges {

struct Change {
    QString section; // spelled as the newer side spells it
    QString key;
    QString before;
    QString after;
    bool inBefore = false;
    bool inAfter = false;
};

// Grouped by section, in the order of the after side, then what only the
// before side holds. Names match without regard to ASCII case; a value that
// only changed its encoding is no change.
QList<Change> between(const QByteArray &before, const QByteArray &after);

} // namespace keychanges
