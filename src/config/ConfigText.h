#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The file is 8-bit text. Values cross into the window's controls as QString and
// must come back as the same bytes, even where they are not valid text in the
// system's encoding: bytes that do not decode are carried as escape characters.
namespace configtext {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
// encode() onto the end of out.
void appendEncoded(QByteArray &out, QStringView text);

} // namespace configtext
