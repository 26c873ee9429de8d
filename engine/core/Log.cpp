/*
 * Sends each message to stderr, an optional file and every live LogCapture. The info, warning and
 * error functions all funnel into write, which reads the shared state that setFile, setQuiet and
 * the captures change. A capture sees only lines written between its construction and destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    std::ofstream file;
    bool quiet = false;
};

LogState& state() {
    // Built on first use, so logging works even while other static objects are being initialized.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (!s.quiet) std::cerr << prefix(level) << text << '\n';
    // endl flushes each line, so those already logged survive a crash of the program.
    if (s.file.is_open()) s.file << prefix(level) << text << std::endl;
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

bool setFile(const std::string& path) {
    LogState& s = state();
    // An open ofstream refuses a second open, so the old file is closed first; it stays closed if
    // the new one fails.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void setQuiet(bool quiet) { state().quiet = quiet; }

}  // namespace log

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = state().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (const LogLine& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

int LogCapture::count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [level](const LogLine& l) { return l.level == level; }));
}

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [fragment](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
