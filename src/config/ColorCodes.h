#pragma once

#include <QString>

// Conversions between colour numbers (red in the low byte), "#RRGGBB" texts and colour words.
namespace colorcodes {

// Colour number as decimal text -> "#RRGGBB" (upper case).
QString ColorToHtml(const QString &colorNumber);
// "#RRGGBB" or "RRGGBB" -> "&HBBGGRR" (characters not examined).
QString HtmlToColor(const QString &html);
// Colour word or hexadecimal colour -> colour-number text (decimal for a word, "&H" form otherwise).
QString NamedColorToColor(const QString &text);

// Reads a colour-number text (decimal, or hexadecimal after "&H"); false when it is no number.
bool colorNumberFromText(const QString &text, int *number);

} // namespace colorcodes
