#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The file is 8-bit text. Values cross into the window's controls as QString and
// must come back as the same bytes, even where they are not valid text in the
// system's encoding: bytes that do not decode are carried as escape characters.
namespace configtext {

QString decode(const QByteArray &bytes);
QByteArray encode(QStringView text);

// Blanks, as the file's reader and section scans understand them.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
// The text without leading and trailing blanks.
inline QByteArrayView trimmedBlanks(QByteArrayView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace configtext
