#pragma once
// The engine's log: one line per message, to stderr and optionally a file.
// Tests capture lines with LogCapture to check that an error was reported exactly once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Appends every line to this file as well (empty path: stop). Returns false when it cannot be opened.
bool setFile(const std::string& path);
// Silences stderr (lines still reach the file and captures); used by benchmarks.
void setQuiet(bool quiet);
}  // namespace log

// While alive, records every logged line (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    int count(LogLevel level) const;
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
