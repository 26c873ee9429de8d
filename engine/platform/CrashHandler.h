#pragma once
// On a fatal signal (segmentation fault, bus error, illegal instruction, floating
// point exception, abort) writes the signal and a backtrace to the log file, then
// lets the signal take its default course (core dump, the usual exit status).
#include <string>

namespace engine::platform {

// Opens the file for appending now (a crashing process should not have to) and
// installs the handler. Returns false with the reason in `error` when the file
// cannot be opened; the handler is then not installed.
bool installCrashHandler(const std::string& logPath, std::string* error = nullptr);

}  // namespace engine::platform
