#include "files/NewFileMode.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace files {

unsigned newFileMode(unsigned wanted)
{
#ifdef Q_OS_WIN
    return wanted & 0777;
#else
    // The umask can only be read by setting it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return wanted & 0777 & ~unsigned(mask);
#endif
}

} // namespace files
