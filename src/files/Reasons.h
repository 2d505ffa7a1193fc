#pragma once

#include <QString>

namespace files {

// The system's own words for an error number.
QString systemReason(int errorNumber);

// "<path> is not a regular file."
QString notRegularReason(const QString &path);

// "The file is larger than <limit> MB."
QString tooLargeReason(qint64 limit);

} // namespace files
