#include "app/CrashTrace.h"

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <sstream>

namespace CrashTrace {

namespace {

constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
char g_logFile[4096] = {};
bool g_installed = false;
// Room to report a stack overflow: the handler cannot run on the stack that overflowed.
alignas(16) char g_altStack[256 * 1024];

void WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OnCrash(int signal, siginfo_t* info, void* context) {
    // The process is going down anyway; resolving symbols allocates, which is the price of a trace
    // with files and lines. A second fault inside this handler gets the default action.
    for (int s : kSignals) ::signal(s, SIG_DFL);

    auto* uc = static_cast<ucontext_t*>(context);
    backward::StackTrace trace;
    trace.load_from(reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]), 64, uc, info->si_addr);
    backward::Printer printer;
    printer.color_mode = backward::ColorMode::never;
    printer.snippet = false;
    printer.address = true;
    std::ostringstream out;
    out << "shelterline: crashed with signal " << signal << " (" << strsignal(signal) << ")\n";
    printer.print(trace, out);
    const std::string text = out.str();

    WriteAll(STDERR_FILENO, text.data(), text.size());
    if (g_logFile[0]) {
        const int fd = ::open(g_logFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            WriteAll(fd, text.data(), text.size());
            ::close(fd);
        }
    }
    ::raise(signal);  // default action now: the exit status names the signal
}

}  // namespace

void Install() {
    if (g_installed) return;
    g_installed = true;
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    ::sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

void SetLogFile(const std::string& path) {
    const std::size_t size = std::min(path.size(), sizeof g_logFile - 1);
    std::memcpy(g_logFile, path.data(), size);
    g_logFile[size] = '\0';
}

[[noreturn]] __attribute__((noinline)) void CrashOnPurpose() {
    // A real segmentation fault signal, raised rather than caused: the undefined-behaviour
    // sanitizer would stop a null write before it faults, and every build must show the trace.
    ::raise(SIGSEGV);
    __builtin_trap();
}

}  // namespace CrashTrace
