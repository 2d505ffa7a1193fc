#pragma once

class TestProgramDir;

// The game log and the templates that the factory lists name, empty, in the
// engine folder: where the templates of a file without src_path are looked for.
// A run of those settings passes the check before the engine starts.
void writeFactoryFiles(const TestProgramDir &dir);
