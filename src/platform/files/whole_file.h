#pragma once
// A file written whole and put in place under its name in one step: every output of every
// program (the screen dump, the compilers' files, the tools' outputs).
#include <sys/types.h>

#include <string>

#include "platform/files/file_calls.h"

namespace platform {

// Puts a new file holding the bytes at the host path: they go to a new file beside it, created
// exclusively and never through a link, with the mode (less the umask), flushed to the disk and
// renamed over the name. Whatever stood there (a file that other names also name, a symbolic
// link) is replaced, never written into or through. False, with the errno of the first failure,
// when the file cannot be created, written or put in place; the name then holds what it held,
// and nothing is left beside it.
bool ReplaceWholeFile(const std::string& hostPath, const std::string& bytes, mode_t mode,
                      int& error, const FileCalls& calls = SystemFileCalls());

}  // namespace platform
