/*
 * Drives the settings store against real SQLite files and checks values, log lines and what is
 * left on disk. The fixture gives a test its own folder; a test writes through one store, lets it
 * close, then opens the same path again, so what it reads back can only come from the file.
 * Helpers bring about the hard cases: a table of damaged files, a cap on file size that makes
 * writes fail, and a forked writer that is killed. Captured log lines are counted, so their
 * capture has to start after the setup and before the step being judged.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;

namespace {

// Reads the raw bytes. A missing file gives an empty string, so comparing with known, non-empty
// contents also shows that the file exists.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before the store
// opens the path.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// "settings.db.damaged-YYYYmmdd-HHMMSS", perhaps with "-N" added to keep an earlier copy.
bool isDamagedName(const std::string& name) {
    const std::string prefix = "settings.db.damaged-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    // The stamp is 15 characters: 8 digits, a dash, 6 digits. The length test comes first so that
    // rest[8] exists.
    if (rest.size() < 15 || rest[8] != '-') return false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const bool digit = rest[i] >= '0' && rest[i] <= '9';
        // Index 15 is where a suffix begins. With "-2" added the length is 17, the dash at 15
        // passes and the 2 is a digit, so the name counts. With "-wal" added the dash passes too
        // but the 'w' fails as a non-digit, which keeps the companions out of the list.
        if (i == 8 || (i == 15 && rest.size() > 16)) {
            if (rest[i] != '-') return false;
        } else if (!digit) {
            return false;
        }
    }
    return true;
}

// Compares floats by pattern, since == would take -0.0 for 0.0.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Each test gets its own folder, removed afterwards.
class SettingsStoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string and
        // dir_ is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "brisklane-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Only the path is chosen here. No file exists yet, so a test's first open starts from
        // nothing unless it writes one.
        path_ = (dir_ / "settings.db").string();
    }
    void TearDown() override {
        // The error_code overload does not throw, so a failed clean-up cannot break the run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The files the store renamed out of the way, without their -wal/-shm companions.
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (isDamagedName(e.path().filename().string())) out.push_back(e.path());
        // A directory iterator gives no fixed order; sorting makes the index of a copy repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    std::string path_;
};

// ---- values ----

TEST_F(SettingsStoreFile, EveryTypeRoundTripsExactlyAndSurvivesReopen) {
    const std::vector<int32_t> ints{0, -1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // Values that a trip through rounded decimal text would lose or change: a fraction with no
    // exact binary form, a signed zero, the smallest denormal and the infinities.
    const std::vector<float> floats{0.1f,
                                    -0.0f,
                                    1e-30f,
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    // 100000 characters is more than the largest SQLite page (65536 bytes), so that value cannot
    // fit in one page.
    const std::vector<std::string> strings{"", "plain", std::string(100000, 'x'), "lañe \"quoted\" 'single'",
                                           "line\nbreak\ttab"};
    LogCapture cap;
    // Runs once on the live store and once after reopening. The defaults 7 and "def" are not among
    // the stored values, so a lost key cannot pass as a stored one. NaN is checked apart because
    // it never equals itself.
    auto check = [&](const SettingsStore& s) {
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.getInt("i" + std::to_string(i), 7), ints[i]) << i;
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(bits(s.getFloat("f" + std::to_string(i), 7)), bits(floats[i])) << i;
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(s.getString("s" + std::to_string(i), "def"), strings[i]) << i;
        EXPECT_TRUE(std::isnan(s.getFloat("nan")));
        // -0.0 compares equal to 0.0 but must still replace it.
        EXPECT_TRUE(std::signbit(s.getFloat("zero")));
    };
    {
        auto s = SettingsStore::open(path_);
        ASSERT_TRUE(s->persistent());
        EXPECT_EQ(s->path(), path_);
        for (size_t i = 0; i < ints.size(); ++i) s->setInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) s->setFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) s->setString("s" + std::to_string(i), strings[i]);
        s->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s->setFloat("zero", 0.0f);
        s->setFloat("zero", -0.0f);
        check(*s);
    }
    // The writing store closed with its block, and this temporary one lives until the statement
    // ends.
    check(*SettingsStore::open(path_));
    EXPECT_EQ(cap.lines().size(), 0u);
}

// Setting a key with another type replaces the old value outright: after the string is set the old
// 5 is gone and getInt gives its default, and after the float the same holds for "text". Reopening
// must show only the last type, so no older typed value may linger in the file. Reading with the
// wrong type logs nothing.
TEST_F(SettingsStoreFile, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    LogCapture cap;
    {
        auto s = SettingsStore::open(path_);
        s->setInt("k", 5);
        EXPECT_EQ(s->getFloat("k", 2.5f), 2.5f);
        EXPECT_EQ(s->getString("k", "d"), "d");
        s->setString("k", "text");
        EXPECT_EQ(s->getInt("k", -3), -3);
        s->setFloat("k", 1.5f);
        EXPECT_EQ(s->getString("k", "d"), "d");
        EXPECT_EQ(s->getInt("missing", 9), 9);
        EXPECT_EQ(s->getString("missing", "dflt"), "dflt");
    }
    auto s = SettingsStore::open(path_);
    EXPECT_EQ(s->getFloat("k"), 1.5f);
    EXPECT_EQ(s->getInt("k", -3), -3);
    EXPECT_EQ(cap.lines().size(), 0u);
}

TEST_F(SettingsStoreFile, DeletionsPersist) {
    {
        auto s = SettingsStore::open(path_);
        s->setInt("a", 1);
        s->setInt("b", 2);
        s->deleteKey("a");
        // Deleting a key that was never set must do no harm to the others.
        s->deleteKey("never-set");
        EXPECT_FALSE(s->hasKey("a"));
        EXPECT_TRUE(s->hasKey("b"));
    }
    {
        auto s = SettingsStore::open(path_);
        EXPECT_FALSE(s->hasKey("a"));
        EXPECT_EQ(s->getInt("b"), 2);
        s->deleteAll();
        EXPECT_FALSE(s->hasKey("b"));
        // Written after the wipe in the same session: the file must take the two in that order, or
        // this value would go with the rest.
        s->setString("after", "x");
    }
    auto s = SettingsStore::open(path_);
    EXPECT_FALSE(s->hasKey("b"));
    EXPECT_EQ(s->getString("after"), "x");
}

TEST_F(SettingsStoreFile, EntriesListWhatIsStoredSortedByKey) {
    {
        auto s = SettingsStore::open(path_);
        s->setString("zeta", "z");
        s->setInt("Currency", 598);
        s->setFloat("alpha", 0.5f);
        s->setInt("gone", 1);
        s->deleteKey("gone");
    }
    auto s = SettingsStore::open(path_);
    using V = SettingsStore::Value;
    // The order is by bytes, where capitals come before small letters, so "Currency" precedes
    // "alpha". The deleted key leaves no entry behind.
    std::vector<std::pair<std::string, V>> expected{{"Currency", V{598}}, {"alpha", V{0.5f}}, {"zeta", V{std::string("z")}}};
    EXPECT_EQ(s->entries(), expected) << "read back from the file after reopening";
}

TEST_F(SettingsStoreFile, AwkwardKeysAreDataNotSql) {
    const std::vector<std::string> keys{"it's",           "\"double\"",    "'); DROP TABLE settings; --",
                                        "x'; DELETE FROM settings WHERE '1'='1", "ключ", "🚗 lane ☂",
                                        "",               "?1",            "%_*\\"};
    {
        auto s = SettingsStore::open(path_);
        // Each key gets its own number, from 100 to 108, so two keys confused with each other
        // would show up as a wrong value and a missing key as -1.
        for (size_t i = 0; i < keys.size(); ++i) s->setInt(keys[i], static_cast<int32_t>(i) + 100);
        s->setString("value", "'); DROP TABLE settings; --");
    }
    auto s = SettingsStore::open(path_);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s->getInt(keys[i], -1), static_cast<int32_t>(i) + 100) << keys[i];
    EXPECT_EQ(s->getString("value"), "'); DROP TABLE settings; --");
    // Deleting has to treat the quote as data too, and must take no other key with it.
    s->deleteKey("it's");
    EXPECT_TRUE(s->hasKey("\"double\""));
}

// ---- damaged and unusable files ----

struct Damage {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Writes the damaged file (and any companions) into the test folder.
    void (*make)(const std::string& path);
};

// GoogleTest finds this by argument type and prints the name; otherwise it would dump the struct's
// raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Makes a genuine store file to damage. The store must close before the read: SQLite folds the
// write-ahead log into the main file when the last connection closes. The values alone are 300 *
// 200 = 60000 bytes. The file is then removed so that the caller starts with a free path.
std::string realStoreBytes(const std::string& path) {
    {
        auto s = SettingsStore::open(path);
        for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = readFile(path);
    fs::remove(path);
    return bytes;
}

const Damage kDamages[] = {
    {"GarbageBytes",
     [](const std::string& p) {
         std::string bytes;
         // Fixed, repeatable noise that begins 7, 138, 13, which is not how an SQLite header
         // starts.
         for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
         writeFile(p, bytes);
     }},
    {"TruncatedDatabase",
     [](const std::string& p) {
         const std::string bytes = realStoreBytes(p);
         ASSERT_GT(bytes.size(), 16384u);
         // The front half keeps a valid SQLite header, so this damage cannot be told from the
         // first bytes alone; the pages behind them are what is missing.
         writeFile(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"TextFile", [](const std::string& p) { writeFile(p, "volume=7\nplayer=Ana\n"); }},
    {"ForeignDatabase",
     [](const std::string& p) {
         // A sound SQLite file whose settings table has other columns. It must be treated like
         // damage although SQLite itself opens it without complaint.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name, colour, size); INSERT INTO settings VALUES('a','b',3)",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     }},
    {"GarbageWithCompanions",
     [](const std::string& p) {
         writeFile(p, std::string(4096, '\x5a'));
         // Leftover companions have to move with the main file, or the fresh database would start
         // beside a log that is not its own.
         writeFile(p + "-wal", "stale log");
         writeFile(p + "-shm", std::string(32768, '\0'));
     }},
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from Test and
// a second Test base would be ambiguous.
class SettingsStoreDamaged : public SettingsStoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreDamaged, IsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    GetParam().make(path_);
    // Taken before the open, which renames the files; the copies are later compared with these
    // bytes.
    const std::string original = readFile(path_);
    const bool hadWal = fs::exists(path_ + "-wal");
    const std::string originalWal = hadWal ? readFile(path_ + "-wal") : "";

    LogCapture cap;
    {
        auto s = SettingsStore::open(path_);
        ASSERT_TRUE(s->persistent());
        // The truncated file once held "key0", so this shows that the new store starts empty and
        // salvages nothing.
        EXPECT_FALSE(s->hasKey("key0"));
        s->setInt("fresh", 1);
    }
    const std::vector<fs::path> moved = damagedCopies();
    ASSERT_EQ(moved.size(), 1u);
    // Equal bytes mean that the store did not alter the damaged file while finding out what it
    // was.
    EXPECT_EQ(readFile(moved[0]), original);
    if (hadWal) {
        EXPECT_EQ(readFile(moved[0].string() + "-wal"), originalWal);
    }
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_NE(cap.errors()[0].find(path_), std::string::npos);
    EXPECT_NE(cap.errors()[0].find(moved[0].string()), std::string::npos);

    // The damage is reported by the open that finds it; the next open meets a good file and stays
    // quiet.
    cap.clear();
    EXPECT_EQ(SettingsStore::open(path_)->getInt("fresh"), 1);
    EXPECT_EQ(cap.count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreDamaged, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsStoreFile, DamageTwiceInOneSecondKeepsBothCopies) {
    writeFile(path_, "first garbage, long enough to be a file of its own");
    SettingsStore::open(path_);
    // The store from the line above was a temporary and has closed, so this overwrites the fresh
    // file it left.
    writeFile(path_, "second garbage, also long enough to be a file of its own");
    LogCapture cap;
    SettingsStore::open(path_);
    const std::vector<fs::path> moved = damagedCopies();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents{readFile(moved[0]), readFile(moved[1])};
    // Sorted by content, as the test does not care which copy got which name. The capture began
    // after the first open, hence one error below and not two.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first garbage, long enough to be a file of its own");
    EXPECT_EQ(contents[1], "second garbage, also long enough to be a file of its own");
    EXPECT_EQ(cap.count(LogLevel::Error), 1);
}

TEST_F(SettingsStoreFile, AnEmptyFileIsAFreshStoreNotDamage) {
    writeFile(path_, "");
    LogCapture cap;
    // Each temporary store closes at the end of its statement, so the second can only get the
    // value from the file.
    SettingsStore::open(path_)->setInt("a", 1);
    EXPECT_EQ(SettingsStore::open(path_)->getInt("a"), 1);
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_EQ(cap.lines().size(), 0u);
}

TEST_F(SettingsStoreFile, WhereNoFileCanBeMadeTheStoreWorksInMemoryAndSaysSo) {
    struct Case {
        const char* name;
        std::string path;
    };
    // A file where a folder is needed, and a folder where a file is needed, stop every user, root
    // included; a folder without write permission would not.
    writeFile(dir_ / "plainfile", "not a folder");
    fs::create_directory(dir_ / "folder.db");
    const std::vector<Case> cases{{"parent is a file", (dir_ / "plainfile" / "settings.db").string()},
                                  {"path is a folder", (dir_ / "folder.db").string()},
                                  {"no path at all", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture cap;
        auto s = SettingsStore::open(c.path);
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(s->path(), c.path);
        s->setInt("lap", 3);
        s->setString("name", "Ana");
        EXPECT_EQ(s->getInt("lap"), 3);
        EXPECT_EQ(s->getString("name"), "Ana");
        // Checked after the two sets: the one error comes from falling back to memory, and later
        // writes add none.
        ASSERT_EQ(cap.errors().size(), 1u);
        EXPECT_NE(cap.errors()[0].find(c.path), std::string::npos);
        EXPECT_NE(cap.errors()[0].find("will not be saved"), std::string::npos);
    }
    EXPECT_EQ(readFile(dir_ / "plainfile"), "not a folder");
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.db"));
}

// A memory store that was asked for is no failure, so unlike the fallback above it logs nothing.
TEST(SettingsStoreMemory, HoldsValuesWithoutAFile) {
    LogCapture cap;
    auto s = SettingsStore::openInMemory();
    EXPECT_FALSE(s->persistent());
    EXPECT_EQ(s->path(), "");
    s->setFloat("f", 0.25f);
    s->setInt("i", 4);
    s->deleteKey("i");
    EXPECT_EQ(s->getFloat("f"), 0.25f);
    EXPECT_FALSE(s->hasKey("i"));
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("f"));
    EXPECT_EQ(cap.lines().size(), 0u);
}

// ---- failing writes ----

// Caps the size of every file this process writes, as a full disk would; writes past the cap fail
// with EFBIG instead of killing the process with SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        // The signal is ignored before the limit drops, so that no write can meet the limit while
        // SIGXFSZ still kills.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit capped = old_;
        // Only the soft limit is lowered. The hard one stays, which lets an ordinary process raise
        // the soft limit again.
        capped.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeCap() { lift(); }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    bool active() const { return active_; }
    void lift() {
        // Makes a second call harmless, so the destructor may follow an explicit lift. The limit
        // is restored before the handler, the reverse of the constructor.
        if (!active_) return;
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
        active_ = false;
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

// Any write from now on has to grow the write-ahead log, which the cap forbids.
rlim_t walSize(const std::string& path) { return static_cast<rlim_t>(fs::file_size(path + "-wal")); }

TEST_F(SettingsStoreFile, FailedWritesAreReportedOnceKeptAndSavedByTheNextGoodWrite) {
    auto s = SettingsStore::open(path_);
    s->setInt("keep", 1);
    s->setInt("gone", 2);
    LogCapture cap;
    {
        // The cap equals the log's present size, so growing it by a single byte fails. The store
        // must be open and have written already, since the log file has to exist to be measured.
        FileSizeCap full(walSize(path_));
        ASSERT_TRUE(full.active());
        s->setInt("first", 5);
        s->deleteKey("gone");
        s->setString("third", std::string(50000, 't'));
        s->setInt("first", 6);
        // Four changes failed but only the first is reported, by its key. Reads still give the
        // newest values from memory.
        ASSERT_EQ(cap.errors().size(), 1u);
        EXPECT_NE(cap.errors()[0].find("\"first\""), std::string::npos) << cap.errors()[0];
        EXPECT_NE(cap.errors()[0].find(path_), std::string::npos);
        EXPECT_EQ(s->getInt("first"), 6);
        EXPECT_FALSE(s->hasKey("gone"));
    }
    // The cap went with its block, so this write succeeds and must take the three pending changes
    // along.
    s->setInt("later", 7);
    EXPECT_EQ(cap.count(LogLevel::Error), 1);
    {
        // The good write carried the kept changes with it, without waiting for the store to close.
        auto peek = SettingsStore::open(path_);
        EXPECT_EQ(peek->getInt("first"), 6);
        EXPECT_FALSE(peek->hasKey("gone"));
        EXPECT_EQ(peek->getString("third"), std::string(50000, 't'));
    }

    // A failure after the recovery is news again.
    {
        FileSizeCap full(walSize(path_));
        s->setInt("again", 8);
    }
    EXPECT_EQ(cap.count(LogLevel::Error), 2);
    s.reset();  // the store's last act saves "again"

    auto reopened = SettingsStore::open(path_);
    EXPECT_EQ(reopened->getInt("keep"), 1);
    EXPECT_FALSE(reopened->hasKey("gone"));
    EXPECT_EQ(reopened->getInt("first"), 6);
    EXPECT_EQ(reopened->getString("third"), std::string(50000, 't'));
    EXPECT_EQ(reopened->getInt("later"), 7);
    EXPECT_EQ(reopened->getInt("again"), 8);
    EXPECT_EQ(cap.count(LogLevel::Error), 2);
}

TEST_F(SettingsStoreFile, AFailedDeleteAllStillWipesTheFileOnceWritesWork) {
    auto s = SettingsStore::open(path_);
    s->setInt("old1", 1);
    s->setInt("old2", 2);
    LogCapture cap;
    {
        FileSizeCap full(walSize(path_));
        // Both changes wait in memory. When a write works again the wipe must come before "new":
        // forgotten, it would let the old keys return; done last, it would take "new" with it.
        s->deleteAll();
        s->setInt("new", 3);
    }
    EXPECT_EQ(cap.count(LogLevel::Error), 1);
    s->setInt("z", 4);
    auto reopened = SettingsStore::open(path_);
    EXPECT_FALSE(reopened->hasKey("old1"));
    EXPECT_FALSE(reopened->hasKey("old2"));
    EXPECT_EQ(reopened->getInt("new"), 3);
    EXPECT_EQ(reopened->getInt("z"), 4);
}

TEST_F(SettingsStoreFile, ChangesThatCannotBeSavedAtCloseAreReported) {
    LogCapture cap;
    {
        auto s = SettingsStore::open(path_);
        s->setInt("a", 1);
        FileSizeCap full(walSize(path_));
        s->setInt("b", 2);
        // Closes the store while the cap still holds. Left to the end of the block, the cap,
        // declared later, would be destroyed first and the closing save would succeed.
        s.reset();
    }
    // One error for the failed write of "b", and a second at close for the change that is lost.
    ASSERT_EQ(cap.errors().size(), 2u);
    EXPECT_NE(cap.errors()[1].find("are lost"), std::string::npos) << cap.errors()[1];
    auto reopened = SettingsStore::open(path_);
    EXPECT_EQ(reopened->getInt("a"), 1);
    EXPECT_FALSE(reopened->hasKey("b"));
}

// ---- durability ----

// Reads one acknowledgement; false at end of stream, or when none comes within a generous
// deadline (a stuck child must fail the test, not hang it).
bool readAck(int fd, int32_t& out) {
    char* at = reinterpret_cast<char*>(&out);
    size_t got = 0;
    // A pipe read may return fewer bytes than asked for, so it goes on until all four have
    // arrived.
    while (got < sizeof out) {
        // The 30 seconds apply to each wait, not to the whole run, and start anew when a signal
        // interrupts the wait.
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 30000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            ADD_FAILURE() << "no acknowledgement from the writer within 30 s";
            return false;
        }
        const ssize_t n = read(fd, at + got, sizeof out - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// Differs for every key and is never the default -1, so a lost or swapped value shows. The
// largest, 999999 * 7 + 3 = 6999996, fits easily.
int32_t valueFor(int32_t i) { return i * 7 + 3; }

TEST_F(SettingsStoreFile, EveryAcknowledgedWriteSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child does store work and write(2) only, and never returns into the test runner.
        close(fds[0]);
        engine::log::setQuiet(true);
        auto s = SettingsStore::open(path_);
        for (int32_t i = 0; i < 1000000; ++i) {
            // The number is sent only after setInt returns, so an acknowledgement claims that the
            // value is already kept.
            s->setInt("key-" + std::to_string(i), valueFor(i));
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        }
        // _exit skips the destructors and exit handlers that the child inherited from the test
        // runner.
        _exit(0);
    }
    // The parent must give up its writing end, or the pipe would never report end of stream after
    // the child dies.
    close(fds[1]);

    constexpr int32_t kKillAfter = 300;
    int32_t last = -1, ack = 0;
    bool killed = false;
    while (readAck(fds[0], ack)) {
        EXPECT_EQ(ack, last + 1);
        last = ack;
        // Acknowledgements count from 0, so the kill goes out when last is 299. The loop then
        // drains what is still in the pipe, and last may end up higher; those writes were
        // acknowledged too and are checked as well.
        if (!killed && last + 1 >= kKillAfter) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    if (!killed) kill(child, SIGKILL);  // the stream stopped early; make sure the child is gone
    int status = 0;
    // Waits until the child is truly gone, so that it no longer holds the database when the store
    // is reopened. A child that exited by itself fails the next check.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
    ASSERT_GE(last + 1, kKillAfter);

    LogCapture cap;
    auto s = SettingsStore::open(path_);
    for (int32_t i = 0; i <= last; ++i) ASSERT_EQ(s->getInt("key-" + std::to_string(i), -1), valueFor(i)) << i;
    // At most the one write in flight when the kill landed got further.
    EXPECT_FALSE(s->hasKey("key-" + std::to_string(last + 2)));
    EXPECT_EQ(cap.count(LogLevel::Error), 0);
}

// ---- where the store lives ----

class EnvGuard {
public:
    explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            // Copied at once, because a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept apart from one with a value, so that it is unset again
            // afterwards.
            const char* v = std::getenv(n.c_str());
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvGuard() {
        for (size_t i = 0; i < names_.size(); ++i) set(names_[i], saved_[i]);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::string> names_;
    // Runs parallel to names_: the same index is the same variable.
    std::vector<std::optional<std::string>> saved_;
};

TEST(DefaultSettingsPath, FollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> explicitPath, xdg, home;
        std::string expected;
    };
    // An explicit path wins and is used as it stands, even a relative one. A relative
    // XDG_DATA_HOME is passed over in favour of HOME, and a trailing slash does not double the
    // separator.
    const std::vector<Case> cases{
        {"/srv/custom.db", "/xdg", "/home/ana", "/srv/custom.db"},
        {"rel/custom.db", "/xdg", "/home/ana", "rel/custom.db"},
        {std::nullopt, "/xdg", "/home/ana", "/xdg/brisklane/settings.db"},
        {std::nullopt, "/xdg/", "/home/ana", "/xdg/brisklane/settings.db"},
        {"", "/xdg", "/home/ana", "/xdg/brisklane/settings.db"},
        {std::nullopt, "relative/data", "/home/ana", "/home/ana/.local/share/brisklane/settings.db"},
        {std::nullopt, "", "/home/ana", "/home/ana/.local/share/brisklane/settings.db"},
        {std::nullopt, std::nullopt, "/home/ana", "/home/ana/.local/share/brisklane/settings.db"},
    };
    // Outlives the loop, so the process gets its real environment back however the cases end.
    EnvGuard guard({"BRISKLANE_SETTINGS", "XDG_DATA_HOME", "HOME"});
    for (const Case& c : cases) {
        EnvGuard::set("BRISKLANE_SETTINGS", c.explicitPath);
        EnvGuard::set("XDG_DATA_HOME", c.xdg);
        EnvGuard::set("HOME", c.home);
        EXPECT_EQ(engine::defaultSettingsPath(), c.expected)
            << "BRISKLANE_SETTINGS=" << c.explicitPath.value_or("(unset)") << " XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
}

}  // namespace
