#pragma once
// A file written whole and put in place under its name in one step.
#include <string>

#include "platform/file_calls.h"

namespace platform {

// Puts a new file holding the bytes at the name: they go to a new file beside it, created
// exclusively, flushed to the disk and renamed over the name. Whatever stood there (a file that
// other names also name, a symbolic link) is replaced, never written into or through. False,
// with the errno of the first failure, when the file cannot be created, written or put in
// place; the name then holds what it held, and nothing is left beside it.
bool ReplaceWholeFile(const std::string& dosPath, const std::string& bytes, int& error,
                      const FileCalls& calls = SystemFileCalls());

}  // namespace platform
