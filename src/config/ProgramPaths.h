#pragma once

#include <QString>

// Relative paths in the settings name the same folder however the program was
// started: they start at the program directory, not at the current folder.
namespace programpaths {

// The path as an absolute, clean path in "/" separators; an empty path is the
// program directory itself.
QString resolve(const QString &programDirectory, const QString &path);

} // namespace programpaths
