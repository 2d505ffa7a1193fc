#include "config/ConfigText.h"

#include "config/Windows1252.h"

// The system encoding is UTF-8 here. Bytes that are no part of a valid UTF-8
// sequence become U+DC80..U+DCFF (the "surrogateescape" convention) and turn back
// into the same byte on the way out, so nothing read from the file is ever lost.
namespace configtext {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at data[i], or 0 when the byte there does
// not start one (overlong forms, encoded surrogates and values past U+10FFFF
// are invalid, so their bytes are escaped one by one).
int sequenceLength(const unsigned char *data, qsizetype i, qsizetype size, char32_t *codePoint)
{
    const unsigned char b = data[i];
    int length;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    const unsigned char second = data[i + 1];
    if (second < low || second > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (!isContinuation(data[i + k]))
            return 0;
    char32_t cp = b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k)
        cp = (cp << 6) | (data[i + k] & 0x3F);
    *codePoint = cp;
    return length;
}

void appendUtf8(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (c & 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int length = sequenceLength(data, i, size, &cp);
        if (length == 0) {
            text.append(QChar(char16_t(EscapeBase + b)));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(cp)));
            text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            text.append(QChar(char16_t(cp)));
        }
        i += length;
    }
    return text;
}

QByteArray encode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF) {
            out.append(char(c - EscapeBase));
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, 0xFFFD); // a lone surrogate that no file byte produced
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

Encoding encodingOf(QByteArrayView bytes)
{
    // Qt's check has the same rules as sequenceLength() and passes over runs
    // of ASCII many bytes at a time; a whole file is checked on every save.
    return bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
}

Encoding lineEncoding(QByteArrayView line, Encoding fileEncoding)
{
    return fileEncoding == Encoding::Utf8 ? Encoding::Utf8 : encodingOf(line);
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return decode(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(windows1252::toUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

bool encode(QStringView text, Encoding encoding, QByteArray *bytes, QString *unheld)
{
    if (encoding == Encoding::Utf8) {
        *bytes = encode(text);
        return true;
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        if (!windows1252::fromUnicode(text[i].unicode(), &byte)) {
            if (unheld) {
                const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                *unheld = text.sliced(i, pair ? 2 : 1).toString();
            }
            return false;
        }
        out[i] = char(byte);
    }
    *bytes = out;
    return true;
}

} // namespace configtext
