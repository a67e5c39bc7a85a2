#pragma once
// On a crash signal (segmentation fault, bus error, illegal instruction, floating-point error,
// abort) the program writes a stack trace with files and lines to stderr and to its log file, then
// dies of the same signal, so the exit status still says what happened. Bug reports get a trace
// without a debugger.
#include <string>

namespace CrashTrace {

// Installs the handlers (once; later calls do nothing).
void Install();
// The log file the trace is appended to as well; empty: stderr only. Copied now, so the handler
// needs no allocation to find it.
void SetLogFile(const std::string& path);
// Crashes on purpose (the hidden developer option) with a segmentation fault signal.
[[noreturn]] void CrashOnPurpose();

}  // namespace CrashTrace
