#pragma once

namespace files {

// The permission bits a new file gets, as the shell's tools give them: wanted
// (0666 for a new file, a copied file's own bits for a copy) less the umask.
unsigned newFileMode(unsigned wanted = 0666);

} // namespace files
