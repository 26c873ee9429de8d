#include "engine/platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::platform {
namespace {

int g_fd = -1;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Room to run the handler when the crash was a stack overflow.
alignas(16) char g_altStack[64 * 1024];

void writeAll(const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(g_fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}
void writeText(const char* s) { writeAll(s, std::strlen(s)); }

void onFatalSignal(int sig) {
    // Only async-signal-safe calls from here on: write, backtrace (preloaded), raise.
    if (g_fd >= 0) {
        writeText("fatal: signal ");
        char num[12];
        int n = 0;
        int v = sig;
        char tmp[12];
        do {
            tmp[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 && n < 11);
        for (int i = 0; i < n; ++i) num[i] = tmp[n - 1 - i];
        writeAll(num, static_cast<size_t>(n));
        writeText(" (");
        writeText(sigabbrev_np(sig) ? sigabbrev_np(sig) : "?");
        writeText("); backtrace:\n");
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, g_fd);
        writeText("end of backtrace\n");
        fsync(g_fd);
    }
    // SA_RESETHAND put the default action back: this ends the process as the signal would have.
    raise(sig);
}

}  // namespace

bool installCrashHandler(const std::string& logPath, std::string* error) {
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + logPath + " for crash reports: " + std::strerror(errno);
        return false;
    }
    if (g_fd >= 0) ::close(g_fd);
    g_fd = fd;
    // The first backtrace() loads libgcc; do it now rather than inside a crash.
    void* warm[2];
    (void)backtrace(warm, 2);

    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    return true;
}

}  // namespace engine::platform
