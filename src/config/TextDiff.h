#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// What a save changes, as an admin reads it in a terminal or in the window.
namespace textdiff {

// A unified line diff (three lines of context) of two versions of the file, as
// UTF-8 text; empty when the bytes are the same. Lines end and are decoded as
// the file's reader does it, each side in its own encoding. Lines compare by
// their characters and line ends: when the two sides differ in line ends, or
// either mixes them, the ends of the lines shown are drawn (CR as U+240D, LF as
// U+240A); a change of encoding is named in a line before the "---" header,
// also when no line changed.
QByteArray unifiedDiff(QByteArrayView before, QByteArrayView after, QStringView beforeLabel, QStringView afterLabel);

} // namespace textdiff
