#pragma once

#include "config/ConfigSchema.h"

#include <QString>

#include <optional>

// The values each form holds: what a control of the window can hold, so that a
// value written from outside the window loads into its control as written.
namespace valueforms {

// "0" or "1", as a check box saves it.
bool holdsSwitch(const QString &value);
// A whole decimal number, a minus sign allowed.
bool holdsNumber(const QString &value);
// A list's length: 0 to 32767.
bool holdsCount(const QString &value);
// The sum of a log's four boxes: 0 to 15.
bool holdsLogMask(const QString &value);
// "#RRGGBB" in either case, or, where colour words are read, one of them.
bool holdsColor(const QString &value, bool wordsRead);

// The forms without a rule (texts, paths) hold every value.
bool holds(schema::Form form, const QString &value);
// How a refusal names the form, e.g. "0 or 1".
QString describe(schema::Form form);

// The form of a key the window shows (List for a list's count key, Text for its entries), section and key in any case;
// none for an unknown key, a user variable, or a key the window never shows (logtype0).
std::optional<schema::Form> formOf(const QString &section, const QString &key);

} // namespace valueforms
