#pragma once
// The game's save data: a persistent key/value store of 32-bit ints, floats and strings on SQLite.
//
// Every value lives in an in-memory cache loaded when the store opens, so reads never touch the
// database. Every set/delete is written through at once as one autocommit statement (WAL journal,
// synchronous=FULL), so it is on disk when the call returns. A write that fails keeps the value
// in memory, is reported once, and is retried after the next write that succeeds.
//
// A store is used from one thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    // Opens or creates the store file, creating parent folders. A damaged or unreadable file is
    // renamed to "<path>.damaged-<YYYYmmdd-HHMMSS>" (with its -wal/-shm companions), one error line
    // names both paths, and a fresh store starts. If no usable file can be had, the store keeps
    // everything in memory and logs one error line saying progress will not be saved. Never throws.
    static std::unique_ptr<SettingsStore> open(const std::string& path);
    // A store that never persists anything; path() is empty.
    static std::unique_ptr<SettingsStore> openInMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds one value of one type; setting a value of another type replaces it.
    // Reading a key that holds another type returns the default.
    void setInt(std::string_view key, int32_t value);
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    void setFloat(std::string_view key, float value);
    float getFloat(std::string_view key, float def = 0) const;
    void setString(std::string_view key, std::string_view value);
    std::string getString(std::string_view key, std::string_view def = {}) const;

    bool hasKey(std::string_view key) const;
    // Every key with its value, sorted by key (for reports and tools).
    using Value = std::variant<int32_t, float, std::string>;
    std::vector<std::pair<std::string, Value>> entries() const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // The file this store was asked to use (empty for openInMemory()).
    const std::string& path() const { return path_; }
    // False when changes are kept in memory only.
    bool persistent() const { return db_ != nullptr; }

private:

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    enum class Attach { Ok, Damaged, Unavailable };

    explicit SettingsStore(std::string path);

    Attach attach(std::string& reason);
    void detach();
    void put(std::string_view key, Value value);
    // Each returns an SQLite result code and leaves the message of a failure in lastError_.
    int writeRow(std::string_view key, const Value* value);  // null value: delete the row
    int wipeRows();
    int finish(sqlite3_stmt* st);
    void afterWrite(std::string_view key, int rc);
    int flushPending();  // writes pending_ (after a wipe, if one is due) in one transaction
    void noteFailure(std::string_view key, int rc, const std::string& message);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache_;

    // Keys whose row on disk differs from the cache because their write failed.
    KeySet pending_;
    // A deleteAll() that failed: the rows on disk must be wiped before the pending keys are written.
    bool pendingWipe_ = false;
    // The result code of the failure last reported (0 while writes succeed); repeats stay quiet.
    int failingCode_ = 0;
    // SQLite's message for the last write that failed.
    std::string lastError_;
};

// Where the player's store lives: $BRISKLANE_SETTINGS if set, else $XDG_DATA_HOME/brisklane/settings.db,
// else $HOME/.local/share/brisklane/settings.db (a relative XDG_DATA_HOME is ignored, as the XDG
// base-directory rules say).
std::string defaultSettingsPath();

}  // namespace engine
