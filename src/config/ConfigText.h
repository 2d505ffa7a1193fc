#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The file is 8-bit text. Values cross into the window's controls as QString and
// must come back as the same bytes. decode() and encode() are the UTF-8 form:
// bytes that do not decode are carried as escape characters.
namespace configtext {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// A file is written in one encoding, decided once when it is loaded: UTF-8 when
// all its bytes are valid UTF-8 (plain ASCII included), else the Windows code
// page its Windows users write. Either way every byte comes back as itself.
enum class Encoding { Utf8, Windows1252 };
Encoding encodingOf(QByteArrayView bytes);
QString decode(QByteArrayView bytes, Encoding encoding);
// One line of a file written in encoding. A file in the Windows code page may
// still hold lines another program wrote in UTF-8: a line that is valid UTF-8
// is read as UTF-8, any other in the code page.
Encoding lineEncoding(QByteArrayView line, Encoding fileEncoding);
// False, with the first character it cannot hold in unheld, when the encoding
// cannot hold the whole text (UTF-8 holds every text, as encode() above).
bool encode(QStringView text, Encoding encoding, QByteArray *bytes, QString *unheld = nullptr);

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
