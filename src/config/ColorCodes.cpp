/*
 * Converts colours between decimal numbers, HTML texts, "&H" texts and colour words, by
 * rearranging text alone. Short input is padded on different sides, because a number loses zeros
 * on the left while an HTML text lacks its last digits. Colour words are tried first and other
 * text falls through to the HTML conversion. A separate, stricter reader turns a colour-number
 * text into an integer.
 */
#include "config/ColorCodes.h"

namespace colorcodes {

namespace {

// "#RRGGBB" and "&HBBGGRR" hold the same pairs in opposite order.
QString swapPairs(const QString &six) { return six.mid(4, 2) + six.mid(2, 2) + six.mid(0, 2); }

} // namespace

QString ColorToHtml(const QString &colorNumber)
{
    bool ok = false;
    const qint64 number = colorNumber.trimmed().toLongLong(&ok);
    // 255 becomes FF, is padded to 0000FF and leaves as #FF0000. Text that is no number counts as
    // 0 and gives #000000.
    QString digits = QString::number(ok ? quint32(number) : 0u, 16).toUpper();
    // The number lost its leading zeros: they go back on the left.
    if (digits.size() < 6)
        digits.prepend(QString(6 - digits.size(), QLatin1Char('0')));
    return QLatin1Char('#') + swapPairs(digits);
}

QString HtmlToColor(const QString &html)
{
    QString digits = html.startsWith(QLatin1Char('#')) ? html.mid(1) : html;
    // The digits given are the leading ones: pad on the right.
    if (digits.size() < 6)
        digits.append(QString(6 - digits.size(), QLatin1Char('0')));
    // "#FF" is padded to FF0000 and gives &H0000FF.
    return QStringLiteral("&H") + swapPairs(digits);
}

QString NamedColorToColor(const QString &text)
{
    static const struct {
        const char *word;
        const char *number;
    } words[] = {
        {"cyan", "16776960"}, {"red", "255"},          {"white", "16777215"}, {"black", "0"},
        {"green", "65280"},   {"magenta", "16711935"}, {"blue", "16711680"},  {"yellow", "65535"},
    };
    for (const auto &entry : words)
        if (text == QLatin1String(entry.word))
            return QLatin1String(entry.number);
    return HtmlToColor(text);
}

bool colorNumberFromText(const QString &text, int *number)
{
    const bool hex = text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    if (digits.isEmpty())
        return false;
    // Checked by hand because toULongLong would also take a sign, blanks around the number or, in
    // base 16, a 0x prefix.
    for (QChar c : digits) {
        const bool isDigit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool isHexLetter =
            (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!isDigit && !(hex && isHexLetter))
            return false;
    }
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, hex ? 16 : 10);
    // The limit is three full bytes, so the cast to int loses nothing. On failure *number keeps
    // its old value.
    if (!ok || value > 0xFFFFFF)
        return false;
    *number = int(value);
    return true;
}

} // namespace colorcodes
