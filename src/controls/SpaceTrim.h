#pragma once

#include <QString>

// Removes leading and trailing space characters only, as the settings' own
// trimming does; tabs and other blanks stay.
namespace spacetrim {

inline QString trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace spacetrim
