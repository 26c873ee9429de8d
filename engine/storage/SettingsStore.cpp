#include "engine/storage/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// How long a write waits for another connection's lock before it counts as failed.
constexpr int kBusyTimeoutMs = 2000;

// One row per key. The value column has no declared type, so SQLite keeps the storage class it was
// given: INTEGER for ints, REAL for floats, TEXT for strings. SQLite turns a NaN into NULL, so a
// NULL value is a float NaN.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

std::string quoteKey(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

bool pathExists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::string localTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

struct MoveAside {
    bool ok = false;
    std::string target;
    std::string error;
};

// Renames a damaged store and its -wal/-shm companions out of the way, never over an earlier
// damaged copy. The companions must go too: a stale WAL left beside a fresh database would be
// replayed into it.
MoveAside moveAside(const std::string& path) {
    MoveAside result;
    const std::string base = path + ".damaged-" + localTimestamp();
    result.target = base;
    for (int n = 2; pathExists(result.target) || pathExists(result.target + "-wal") ||
                    pathExists(result.target + "-shm");
         ++n)
        result.target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, result.target, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!pathExists(path + suffix)) continue;
        fs::rename(path + suffix, result.target + suffix, ec);
        if (ec) {
            result.error = "moving " + path + suffix + ": " + ec.message();
            return result;
        }
    }
    result.ok = true;
    return result;
}

// Every SQLite database file starts with this 16-byte string.
bool hasDatabaseHeader(const std::string& path) {
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // unreadable: let SQLite say why
    char head[sizeof kMagic] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

bool sameValue(const std::variant<int32_t, float, std::string>& a,
               const std::variant<int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bit pattern so that -0.0 replaces 0.0 and a NaN is not rewritten forever.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

const char* nonNull(std::string_view s) { return s.data() ? s.data() : ""; }

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
    // A last try for changes whose write failed; after this they exist nowhere else.
    if (db_ && (!pending_.empty() || pendingWipe_)) {
        const std::string what = pendingWipe_ ? std::string("The deletion of all settings and later changes")
                                              : std::to_string(pending_.size()) + " settings change(s)";
        if (flushPending() != SQLITE_OK)
            log::error(what + " could not be saved to " + path_ + " (" + lastError_ + ") and are lost");
    }
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    detach();
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::string()));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(path));
    const std::string notSaved = "; progress will not be saved this session";
    // SQLite reads these as a private temporary database, which would look persistent but is not.
    if (path.empty() || path == ":memory:") {
        log::error("\"" + path + "\" is not a file name for the settings file" + notSaved);
        return store;
    }

    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            log::error("Cannot create the folder " + parent.string() + " for the settings file " + path + " (" +
                       ec.message() + ")" + notSaved);
            return store;
        }
    }

    std::string reason;
    const Attach first = store->attach(reason);
    if (first == Attach::Ok) return store;
    if (first == Attach::Unavailable) {
        log::error("Cannot open the settings file " + path + " (" + reason + ")" + notSaved);
        return store;
    }

    const MoveAside moved = moveAside(path);
    if (!moved.ok) {
        log::error("The settings file " + path + " is damaged (" + reason + ") and cannot be moved aside to " +
                   moved.target + " (" + moved.error + "); it is left as it is" + notSaved);
        return store;
    }
    std::string freshReason;
    if (store->attach(freshReason) != Attach::Ok) {
        log::error("The settings file " + path + " was damaged (" + reason + ") and has been moved to " +
                   moved.target + ", but a fresh one cannot be made (" + freshReason + ")" + notSaved);
        return store;
    }
    log::error("The settings file " + path + " was damaged (" + reason + "); it has been moved to " + moved.target +
               " and the game starts with fresh settings");
    return store;
}

SettingsStore::Attach SettingsStore::attach(std::string& reason) {
    struct stat info {};
    const bool existed = ::stat(path_.c_str(), &info) == 0;
    if (existed && !S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        return Attach::Unavailable;
    }
    const bool hadContent = existed && info.st_size > 0;
    // Something that is not an SQLite file at all is turned away before SQLite opens it, since
    // SQLite would reset a -wal companion lying next to it and lose what it holds.
    if (hadContent && !hasDatabaseHeader(path_)) {
        reason = "not an SQLite database";
        return Attach::Damaged;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code, const std::string& why) {
        reason = why;
        detach();
        const int primary = code & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_READ ||
            code == SQLITE_IOERR_SHORT_READ)
            return Attach::Damaged;
        // A file we may not even read is as good as damaged. Anything else (a read-only file or
        // folder, a lock held elsewhere, no space) says nothing bad about the file, so it stays.
        if (hadContent && ::access(path_.c_str(), R_OK) != 0) return Attach::Damaged;
        return Attach::Unavailable;
    };
    auto sqlError = [&]() { return std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)); };
    if (rc != SQLITE_OK) return fail(rc, sqlError());
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Closing must not fold the WAL into a file that turns out to be damaged; the destructor
    // turns the checkpoint back on for a healthy store.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Runs a statement to completion; the first column of the first row goes to *firstRow.
    auto run = [&](const char* sql, std::string* firstRow) {
        sqlite3_stmt* st = nullptr;
        int code = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        bool first = true;
        while (code == SQLITE_OK && (code = sqlite3_step(st)) == SQLITE_ROW) {
            if (first && firstRow) {
                const unsigned char* text = sqlite3_column_text(st, 0);
                *firstRow = text ? reinterpret_cast<const char*>(text) : "";
            }
            first = false;
            code = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };

    // quick_check reads every page of this small file, so garbage, a truncated database or
    // some other kind of file is caught here rather than on some later read.
    std::string check;
    if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, sqlError());
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);

    // Someone else's database under our name is damage too. Checked before anything is written,
    // so such a file is moved aside exactly as it was.
    std::string tableCount;
    if ((rc = run("SELECT count(*) FROM sqlite_master WHERE name = 'settings'", &tableCount)) != SQLITE_OK)
        return fail(rc, sqlError());
    sqlite3_stmt* select = nullptr;
    auto prepareSelect = [&]() { return sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr); };
    // A plain SQL error here means a "settings" table of some other shape.
    auto failSelect = [&](int code) {
        return code == SQLITE_ERROR ? fail(SQLITE_NOTADB, "not a settings store: " + sqlError()) : fail(code, sqlError());
    };
    if (tableCount != "0") {
        if ((rc = prepareSelect()) != SQLITE_OK) return failSelect(rc);
        sqlite3_finalize(select);
        select = nullptr;
    }

    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        std::string mode;
        if ((rc = run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, sqlError());
        if (mode != "wal")
            log::warning("Settings file " + path_ + " cannot use a write-ahead log; it uses journal mode " + mode);
    }
    if ((rc = run("PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc, sqlError());
    if ((rc = run(kCreateTable, nullptr)) != SQLITE_OK) return fail(rc, sqlError());

    if ((rc = prepareSelect()) != SQLITE_OK) return failSelect(rc);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(select, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    log::warning("Settings file " + path_ + ": ignoring " + quoteKey(key) + ", whose integer " +
                                 std::to_string(v) + " does not fit in 32 bits");
                    break;
                }
                cache_.emplace(std::move(key), static_cast<int32_t>(v));
                break;
            }
            case SQLITE_FLOAT: {
                const double d = sqlite3_column_double(select, 1);
                constexpr double kMax = std::numeric_limits<float>::max();
                const float f = d > kMax ? std::numeric_limits<float>::infinity()
                                : d < -kMax ? -std::numeric_limits<float>::infinity()
                                            : static_cast<float>(d);
                cache_.emplace(std::move(key), f);
                break;
            }
            case SQLITE_NULL: cache_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN()); break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(select, 1);
                cache_.emplace(std::move(key),
                               std::string(text ? reinterpret_cast<const char*>(text) : "",
                                           static_cast<size_t>(sqlite3_column_bytes(select, 1))));
                break;
            }
            default:
                log::warning("Settings file " + path_ + ": ignoring " + quoteKey(key) +
                             ", which holds a value of no supported type");
                break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, sqlError());

    for (auto [sql, stmt] : {std::pair{kUpsert, &upsert_}, std::pair{kDelete, &erase_}, std::pair{kDeleteAll, &eraseAll_}})
        if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
            return fail(rc, sqlError());
    return Attach::Ok;
}

void SettingsStore::detach() {
    for (sqlite3_stmt** st : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    cache_.clear();
    pending_.clear();
    pendingWipe_ = false;
}

// ---- reads: cache only ----

int32_t SettingsStore::getInt(std::string_view key, int32_t def) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool SettingsStore::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::entries() const {
    std::vector<std::pair<std::string, Value>> out(cache_.begin(), cache_.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// ---- writes: cache, then disk ----

void SettingsStore::setInt(std::string_view key, int32_t value) { put(key, value); }
void SettingsStore::setFloat(std::string_view key, float value) { put(key, value); }
void SettingsStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

void SettingsStore::put(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        // Rewriting an unchanged value would cost a sync for nothing; a pending key still goes out.
        if (sameValue(it->second, value) && pending_.find(key) == pending_.end()) return;
        it->second = std::move(value);
    } else {
        it = cache_.emplace(std::string(key), std::move(value)).first;
    }
    if (!db_) return;
    afterWrite(key, writeRow(key, &it->second));
}

void SettingsStore::deleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end() && pending_.find(key) == pending_.end()) return;  // nothing on disk either
    if (it != cache_.end()) cache_.erase(it);
    if (!db_) return;
    afterWrite(key, writeRow(key, nullptr));
}

void SettingsStore::deleteAll() {
    cache_.clear();
    if (!db_) return;
    // Always wipe: the file may hold rows the cache skipped as unreadable.
    const int rc = wipeRows();
    if (rc != SQLITE_OK) {
        pendingWipe_ = true;
        pending_.clear();
        noteFailure("delete all settings", rc, lastError_);
        return;
    }
    pendingWipe_ = false;
    pending_.clear();
    if (failingCode_ != 0) log::info("Settings are being saved to " + path_ + " again");
    failingCode_ = 0;
}

int SettingsStore::writeRow(std::string_view key, const Value* value) {
    sqlite3_stmt* st = value ? upsert_ : erase_;
    sqlite3_bind_text64(st, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
        if (const int32_t* i = std::get_if<int32_t>(value)) {
            sqlite3_bind_int(st, 2, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            if (std::isnan(*f))
                sqlite3_bind_null(st, 2);
            else
                sqlite3_bind_double(st, 2, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text64(st, 2, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    const int rc = finish(st);
    sqlite3_clear_bindings(st);
    return rc;
}

int SettingsStore::wipeRows() { return finish(eraseAll_); }

int SettingsStore::finish(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    } else {
        rc = sqlite3_extended_errcode(db_);
        lastError_ = sqlite3_errmsg(db_);
    }
    sqlite3_reset(st);
    return rc;
}

void SettingsStore::afterWrite(std::string_view key, int rc) {
    if (rc != SQLITE_OK) {
        if (pending_.find(key) == pending_.end()) pending_.emplace(key);
        const bool removed = cache_.find(key) == cache_.end();
        noteFailure((removed ? "delete setting " : "save setting ") + quoteKey(key), rc, lastError_);
        return;
    }
    if (const auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
    // The disk takes writes again, so the changes that failed earlier go out now.
    if (!pending_.empty() || pendingWipe_) {
        const std::string what = pendingWipe_ ? std::string("save the earlier deletion of all settings")
                                              : "save " + std::to_string(pending_.size()) + " earlier change(s)";
        if (const int flushed = flushPending(); flushed != SQLITE_OK) {
            noteFailure(what, flushed, lastError_);
            return;
        }
    }
    if (failingCode_ != 0) log::info("Settings are being saved to " + path_ + " again; earlier changes are saved too");
    failingCode_ = 0;
}

int SettingsStore::flushPending() {
    // One transaction, so a crash half-way leaves either the old rows or all of the new ones.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db_);
        lastError_ = sqlite3_errmsg(db_);
    }
    if (rc == SQLITE_OK && pendingWipe_) {
        rc = wipeRows();
        if (rc == SQLITE_OK) {
            pending_.clear();
            for (const auto& entry : cache_) pending_.insert(entry.first);
        }
    }
    if (rc == SQLITE_OK) {
        for (const std::string& key : pending_) {
            const auto it = cache_.find(key);
            if ((rc = writeRow(key, it == cache_.end() ? nullptr : &it->second)) != SQLITE_OK) break;
        }
    }
    if (rc == SQLITE_OK && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db_);
        lastError_ = sqlite3_errmsg(db_);
    }
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    pending_.clear();
    pendingWipe_ = false;
    return SQLITE_OK;
}

void SettingsStore::noteFailure(std::string_view action, int rc, const std::string& message) {
    // A disk that stays full fails every write the same way; one line says it all.
    if (rc == failingCode_) return;
    failingCode_ = rc;
    log::error("Could not " + std::string(action) + " in " + path_ + " (" + message +
               "); the game keeps the value for this session and saves it with the next change that succeeds");
}

std::string defaultSettingsPath() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (std::string explicitPath = env("BRISKLANE_SETTINGS"); !explicitPath.empty()) return explicitPath;
    if (const std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return (fs::path(xdg) / "brisklane" / "settings.db").string();
    std::string home = env("HOME");
    if (home.empty()) {
        // No $HOME: ask the password database, as the shell would.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return "brisklane-settings.db";
    return (fs::path(home) / ".local" / "share" / "brisklane" / "settings.db").string();
}

}  // namespace engine
