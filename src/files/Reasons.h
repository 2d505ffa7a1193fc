#pragma once

#include <QString>

namespace files {

// The system's own words for an error number.
QString systemReason(int errorNumber);

// "<path> is not a regular file."
QString notRegularReason(const QString &path);

// "The file is larger than <limit> MB."
QString tooLargeReason(qint64 limit);

// The reason to the caller, if it asked for one; result back.
template <typename Result> Result failWith(Result result, QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return result;
}

} // namespace files
