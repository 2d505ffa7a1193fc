#pragma once

#include "config/ProgramPaths.h"

#include <QString>

namespace programpaths {

// A guide that comes with the program (quickstart.txt, SETUP.TXT), clean: in the
// program directory, beside the executable, or in the documentation folder of
// an installed program. Empty when none of them holds it.
QString guideFile(const QString &programDirectory, const QString &name);

} // namespace programpaths
