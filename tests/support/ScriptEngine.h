#pragma once

#include <QByteArray>

class TestProgramDir;

// A shell-script engine in the program directory, under the engine's file name.
void writeScriptEngine(const TestProgramDir &dir, const QByteArray &body);
