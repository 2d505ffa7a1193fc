/*
 * Tells whether a text fits the form of a setting, words that form for a message, and looks up
 * which form a key has. formOf() finds the form in the schema, and holds() and describe() each
 * take one, the first handing it to the rule that fits. A changed rule or limit therefore has to
 * be changed in describe() too.
 */
#include "config/ValueForms.h"

#include "config/ColorCodes.h"

namespace valueforms {

namespace {

// Just the ASCII digits; QChar::isDigit() would also accept those of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// An empty text passes the loop untouched, so the last line has to refuse it.
bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return !text.isEmpty();
}

// A small whole number without sign within 0..largest.
bool holdsUpTo(const QString &value, int largest)
{
    // Bounded in length first, so that a long run of digits cannot overflow.
    return allDigits(value) && value.size() <= 5 && value.toInt() <= largest;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// stem followed by a number: logpath0, logpath12.
bool numberedAfter(const QString &key, const QString &stem)
{
    // The size test keeps sliced() within the key. An empty stem is refused, or a key made of
    // digits alone would count as an entry of any row without a stem.
    return !stem.isEmpty() && key.size() > stem.size() && sameName(key.left(stem.size()), stem)
           && allDigits(QStringView(key).sliced(stem.size()));
}

} // namespace

bool holdsSwitch(const QString &value) { return value == QLatin1String("0") || value == QLatin1String("1"); }

bool holdsNumber(const QString &value)
{
    // One leading minus is dropped: "-5" holds, while "-", "+5" and "--5" do not. The length is
    // not limited.
    return allDigits(value.startsWith(QLatin1Char('-')) ? QStringView(value).sliced(1) : QStringView(value));
}

// Leading zeros count towards the five characters: "00015" holds, "000015" does not.
bool holdsCount(const QString &value) { return holdsUpTo(value, 32767); }

bool holdsLogMask(const QString &value) { return holdsUpTo(value, 15); }

bool holdsColor(const QString &value, bool wordsRead)
{
    // A text of this shape is settled here: "#12345G" is refused without being tried as a colour
    // word.
    if (value.size() == 7 && value.startsWith(QLatin1Char('#'))) {
        for (QChar c : QStringView(value).sliced(1))
            if (!isHexDigit(c))
                return false;
        return true;
    }
    // A word reads as a decimal colour number, anything else as "&H" digits.
    return wordsRead && !colorcodes::NamedColorToColor(value).startsWith(QLatin1String("&H"));
}

bool holds(schema::Form form, const QString &value)
{
    // A form without a case of its own ends at the last line and takes every value.
    switch (form) {
    case schema::Form::Switch:
    case schema::Form::SwitchInverse:
        return holdsSwitch(value);
    case schema::Form::Number:
        return holdsNumber(value);
    case schema::Form::List: // its count key; the entries are texts
        return holdsCount(value);
    case schema::Form::LogMask:
        return holdsLogMask(value);
    case schema::Form::Color:
        return holdsColor(value, true);
    case schema::Form::HexColor:
        return holdsColor(value, false);
    case schema::Form::Text:
    case schema::Form::Path:
    case schema::Form::Image:
    case schema::Form::Extension:
        break;
    }
    return true;
}

QString describe(schema::Form form)
{
    switch (form) {
    case schema::Form::Switch:
    case schema::Form::SwitchInverse:
        return QStringLiteral("a switch: 0 or 1");
    case schema::Form::Number:
        return QStringLiteral("a whole number");
    case schema::Form::List:
        return QStringLiteral("a count from 0 to 32767");
    case schema::Form::LogMask:
        return QStringLiteral("a log mask from 0 to 15");
    case schema::Form::Color:
        return QStringLiteral("a colour: #RRGGBB or one of cyan, red, white, black, green, magenta, blue, yellow");
    case schema::Form::HexColor:
        return QStringLiteral("a colour: #RRGGBB");
    case schema::Form::Text:
    case schema::Form::Path:
    case schema::Form::Image:
    case schema::Form::Extension:
        break;
    }
    return QStringLiteral("a text");
}

std::optional<schema::Form> formOf(const QString &section, const QString &key)
{
    // The first row that fits decides. LOGPATH12 fits a list with the stem logpath and gives Text;
    // the list's count is not looked at, so entries past it have a form as well.
    for (const schema::Key &row : schema::keys()) {
        if (!sameName(row.section, section))
            continue;
        if (sameName(row.key, key))
            return row.form;
        // A list's entries are texts; a constant column (logtype) is not shown.
        if (row.form == schema::Form::List
            && (numberedAfter(key, row.entryStem) || (!row.pairedConstant && numberedAfter(key, row.pairedStem))))
            return schema::Form::Text;
    }
    return std::nullopt;
}

} // namespace valueforms
