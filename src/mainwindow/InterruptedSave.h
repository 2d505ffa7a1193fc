#pragma once

#include <QString>

class QWidget;

namespace interruptedsave {

// Before the configuration at path is opened: when a save of it was cut off
// while it wrote the file in place, asks whether the kept previous content goes
// back (only when it is the content that save kept). False when that was asked
// for and failed (the box has said why and where the content is kept): nothing
// is opened then.
bool settle(const QString &path, QWidget *parent = nullptr);

} // namespace interruptedsave
