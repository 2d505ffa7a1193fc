#pragma once

#include <QString>

namespace interruptedsave {

// Before the configuration at path is loaded: when a save of it was cut off
// while it wrote the file in place, asks whether the kept previous content goes
// back. False when that was asked for and failed (the box has said why and where
// the content is kept): the program then ends without loading anything.
bool settle(const QString &path);

} // namespace interruptedsave
