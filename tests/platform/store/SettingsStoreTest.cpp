/*
 * Exercises the settings store against real files in a temporary folder, checking what it holds in
 * memory, what it commits and what it logs. The tests follow one path: values set on a store stay
 * pending until a flush, the end of an engine frame or the destructor commits them, and a second
 * store or a separate SQLite connection then reads the file. Later tests damage, lock, replace or
 * erase the file, or make its disk refuse writes, and expect the values in memory to outlast the
 * fault wherever there were any to keep. Log lines are captured in a sink and counted, so a
 * message repeated on every attempt fails a test just as a missing one does.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string instead of an exception, so a missing file shows up as a failed comparison in the caller.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What is committed in the file, read through a separate connection while the store may still be open.
std::map<std::string, long long> committed(const fs::path& file) {
  std::map<std::string, long long> out;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, so it has to be closed on
    // this path too; closing a null one does nothing.
    sqlite3_close(raw);
    ADD_FAILURE() << "cannot open " << file << " to check it";
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
    // The key is built from its bytes and their count, so one with a NUL inside, such as
    // "nul\0inside", is not cut to "nul". The value is read as 64 bits, which lets a test see
    // 9000000000 whole although the store's own values are ints.
    while (sqlite3_step(st) == SQLITE_ROW)
      out[std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(st, 0)))] = sqlite3_column_int64(st, 1);
  } else {
    ADD_FAILURE() << "no settings table in " << file << ": " << sqlite3_errmsg(raw);
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  return out;
}

// Opening creates the file when it is missing, which is how the tests make databases that the
// store did not write. A failed ASSERT here returns from this helper only, and the calling test
// runs on with the failure recorded.
void execSql(const fs::path& file, const char* sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK) << "create test database " << file;
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << " in: " << sql;
  sqlite3_free(error);
  sqlite3_close(raw);
}

std::vector<fs::path> brokenCopies(const fs::path& file) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    // SQLite may keep -wal and -shm files beside a database. Leaving them out makes one set-aside
    // database count once: settings.db.broken-1 is listed and settings.db.broken-1-wal is not.
    if (name.starts_with(file.filename().string() + ".broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(entry.path());
  }
  return out;
}

// Gives each test an unused folder, a database path inside it that does not exist yet, and a sink
// holding the log lines of that test.
class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The process id separates test processes running at the same time, the counter separates
    // tests within one process, and the random number guards against folders left behind by an
    // earlier process with the same id.
    dir_ = fs::temp_directory_path() / ("rc-settings-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                                        "-" + std::to_string(random()));
    fs::create_directories(dir_);
    file_ = dir_ / "settings.db";
    log_ = std::make_shared<MemoryLogSink>();
    Log::addSink(log_);
    Log::setStderr(false);
  }
  void TearDown() override {
    // The sink list and the stderr switch are reached through static calls and outlast the
    // fixture, so both are put back before the next test starts.
    Log::removeSink(log_);
    Log::setStderr(true);
    std::error_code ec;
    // The error_code overload reports a failed cleanup through ec instead of throwing, so
    // leftovers do not fail a test that passed.
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path file_;
  std::shared_ptr<MemoryLogSink> log_;
};

// The keys must stay distinct, because the reopened store's size is compared with the number of
// cases. The NUL key is given an explicit length of 10, as a plain literal would end at the NUL.
// The fallback 12345 equals none of the values, so a lost key cannot pass for a stored one.
TEST_F(SettingsStoreTest, ValuesRoundTripAndSurviveANewStore) {
  // Keys the game really uses, plus keys that would break SQL built by pasting text.
  const std::vector<std::pair<std::string, int>> cases = {
      {"Level1", 1},
      {"menuStatus", 0},
      {"BGM_VOLUME_TYPE", 6},
      {"音量", -7},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"x'); DROP TABLE settings; --", 42},
      {"quote\"and'both", 3},
      {std::string("nul\0inside", 10), 9},
      {"", 5},
  };
  // Neither "made" nor "on" exists yet, so the store has to create both levels before SQLite can
  // create the file.
  const fs::path nested = dir_ / "made" / "on" / "demand.db";
  {
    SettingsStore store(nested.string());
    ASSERT_TRUE(store.persistent()) << "a missing folder is created, not a reason to run in memory";
    for (const auto& [key, value] : cases) store.setInt(key, value);
    for (const auto& [key, value] : cases) {
      EXPECT_TRUE(store.hasKey(key)) << "unflushed key '" << key << "' is visible";
      EXPECT_EQ(store.getInt(key, 12345), value) << "unflushed value of '" << key << "'";
    }
    EXPECT_FALSE(store.hasKey("Level2")) << "never set";
    EXPECT_EQ(store.getInt("Level2", 77), 77) << "fallback for a missing key";
    EXPECT_EQ(store.getInt("Level2"), 0) << "default fallback is 0";
    EXPECT_TRUE(store.pending()) << "nothing is committed before a flush";
    EXPECT_TRUE(store.flush()) << "commit works";
    EXPECT_FALSE(store.pending()) << "flush commits everything";
  }
  // The first store was destroyed at the end of its block, so these values can come from nowhere
  // but the file.
  SettingsStore reopened(nested.string());
  EXPECT_EQ(reopened.values().size(), cases.size()) << "exactly the keys written, no more";
  for (const auto& [key, value] : cases)
    EXPECT_EQ(reopened.getInt(key, 12345), value) << "value of '" << key << "' after reopening";
  EXPECT_EQ(log_->entries().size(), 0u) << "a healthy file logs nothing";
}

// Covers changes to keys that are already in the file, where a delete has to remove a row and not
// merely drop a pending value. From a=1, b=2, c=3 the second flush must leave b=20 and c=3: a is
// deleted, b is overwritten, and d comes and goes in between.
TEST_F(SettingsStoreTest, DeletesAndOverwritesReachTheFile) {
  {
    SettingsStore store(file_.string());
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("c", 3);
    ASSERT_TRUE(store.flush()) << "first commit";
    store.deleteKey("a");
    store.setInt("b", 20);
    store.setInt("d", 4);
    store.deleteKey("d");  // set and deleted within one frame: never reaches the file
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasKey("a")) << "a deleted key reads as absent at once";
    EXPECT_EQ(store.getInt("a", -1), -1) << "a deleted key gives the fallback";
    ASSERT_TRUE(store.flush()) << "second commit";
    EXPECT_EQ(committed(file_), (std::map<std::string, long long>{{"b", 20}, {"c", 3}}))
        << "the file holds the overwrite and not the deleted keys";

    // b and c are in the file at this point and nothing flushes explicitly afterwards. The
    // destructor therefore has to commit both the clearing and the later set, in that order, or
    // "fresh" would be lost or the old keys would stay.
    store.deleteAll();
    store.setInt("fresh", 8);
    EXPECT_EQ(store.values().size(), 1u) << "deleteAll empties the store; later sets count";
  }  // the destructor commits
  SettingsStore reopened(file_.string());
  EXPECT_EQ(reopened.values(), (std::map<std::string, int, std::less<>>{{"fresh", 8}}))
      << "deleteAll followed by a set, committed by the destructor";
}

// No test code calls flush here; the engine's frame alone must lead to the commit once the store
// is registered as a service.
TEST_F(SettingsStoreTest, EndOfFrameCommitsWhatTheFrameSet) {
  Engine engine(EngineConfig{.assetDir = dir_.string(), .headless = true, .loadProject = false});
  auto& store = engine.addService(std::make_unique<SettingsStore>(file_.string()));
  ASSERT_EQ(engine.service<SettingsStore>(), &store) << "game code finds the store as a service";
  engine.frame(1.0f / 60);
  store.setInt("Level3", 1);
  store.setInt("BGM_TYPE", 0);
  // committed() fails the test when there is no settings table, so this line also requires the
  // table to exist before any value has been committed.
  EXPECT_TRUE(committed(file_).empty()) << "not committed before the frame ends";
  engine.frame(1.0f / 60);
  EXPECT_FALSE(store.pending()) << "the frame's end committed";
  EXPECT_EQ(committed(file_), (std::map<std::string, long long>{{"BGM_TYPE", 0}, {"Level3", 1}}))
      << "the file holds the frame's values while the store is still open";
}

// Unlike the test before it, this one never adds a store itself. It looks one up in the world, so
// it fails if the platform setup stops installing the service or puts it on another path.
TEST_F(SettingsStoreTest, PlatformServicesInstallTheStoreOnTheGivenFile) {
  test::TestWorldOptions options;
  options.gameTypes = false;
  options.loadProject = false;
  test::TestWorld world(options);
  auto* store = world->service<SettingsStore>();
  ASSERT_NE(store, nullptr) << "the platform installs a settings store";
  EXPECT_EQ(store->path(), world.settingsPath()) << "on the file the options name";
  store->setInt("menuStatus", 1);
  world.step();
  EXPECT_EQ(committed(world.settingsPath()), (std::map<std::string, long long>{{"menuStatus", 1}}))
      << "a full engine frame commits the store";
}

// The child writes, commits some keys, tells the parent, and blocks; the parent kills it with SIGKILL, so no
// destructor or exit handler runs. Every committed key must be in the file.
TEST_F(SettingsStoreTest, CommittedValuesSurviveSigkill) {
  // The child reports through ready once its commits are done, and then blocks on hold, which the
  // parent never writes to. That makes the kill land after the commits without relying on sleeps.
  int ready[2], hold[2];
  ASSERT_EQ(pipe(ready), 0) << "pipe";
  ASSERT_EQ(pipe(hold), 0) << "pipe";
  const pid_t child = fork();
  ASSERT_GE(child, 0) << "fork";
  if (child == 0) {
    // Each process closes the ends it does not use, or end-of-file could never be seen. If the
    // child exits early, the parent's read returns 0 instead of hanging; if the parent dies, the
    // child's read returns 0 and it leaves with code 5.
    close(ready[0]);
    close(hold[1]);
    {
      Engine engine(EngineConfig{.assetDir = dir_.string(), .headless = true, .loadProject = false});
      auto& store = engine.addService(std::make_unique<SettingsStore>(file_.string()));
      store.setInt("flushed", 1);
      store.setInt("Level1", 1);
      // _exit skips destructors, so a failing child cannot commit by way of the store's
      // destructor, nor return into the test runner as a second copy of it. The codes 2 to 5 tell
      // the parent which step stopped the child.
      if (!store.flush()) _exit(2);
      store.setInt("byFrame", 2);
      // This key already has 1 in the file from the flush above, so the frame must replace a
      // committed row. Reading 1 after the kill would mean that the frame's commit was lost.
      store.setInt("flushed", 11);
      engine.frame(1.0f / 60);
      if (store.pending()) _exit(3);
      // Leaves a change pending when the signal arrives, so the process dies with uncommitted
      // work. The checks below make no claim about this key.
      store.setInt("neverCommitted", 3);
      char byte = 'k';
      if (write(ready[1], &byte, 1) != 1) _exit(4);
      // Blocks until killed: the parent never writes.
      while (read(hold[0], &byte, 1) != 0) {}
      _exit(5);
    }
  }
  close(ready[1]);
  close(hold[0]);
  char byte = 0;
  const ssize_t got = read(ready[0], &byte, 1);
  // The kill and the wait come before got is checked, so the child is reaped even when it never
  // reported. A child that has already exited but is not yet reaped can still be signalled, and
  // its exit code then appears in the message below.
  ASSERT_EQ(kill(child, SIGKILL), 0) << "kill the child";
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child) << "reap the child";
  close(ready[0]);
  close(hold[1]);
  ASSERT_EQ(got, 1) << "the child reported its commits (exit status " << status << ")";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died by SIGKILL";

  SettingsStore after(file_.string());
  EXPECT_EQ(after.getInt("flushed", -1), 11) << "the newer committed value of a key flushed then set in a frame";
  EXPECT_EQ(after.getInt("Level1", -1), 1) << "a key committed by flush()";
  EXPECT_EQ(after.getInt("byFrame", -1), 2) << "a key committed at the end of a frame";
  EXPECT_TRUE(brokenCopies(file_).empty()) << "a killed writer leaves a usable file";
}

// Pairs a kind of damage with the function that produces it. The returned bytes are later compared
// with the set-aside copy, so they must be read or built after the last write to the file.
struct BrokenFileCase {
  const char* label;
  std::string (*make)(const fs::path& file);  // writes the file and returns the bytes it ends with
};

std::string makeGarbage(const fs::path& file) {
  std::string bytes;
  // A fixed seed makes the same 5000 bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(random() & 0xff);
  writeBytes(file, bytes);
  return bytes;
}

std::string makeTextFile(const fs::path& file) {
  const std::string bytes = "menuStatus=1\nLevel1=1\n";
  writeBytes(file, bytes);
  return bytes;
}

// The store's block ends before the file is read, because an open database may still hold data in
// its WAL. Each key has at least 46 bytes (5 letters, a digit, 40 times x), so 2000 of them take
// 92,000 bytes or more. Half of that keeps the database header and loses later pages.
std::string makeTruncated(const fs::path& file) {
  {
    SettingsStore store(file.string());
    for (int i = 0; i < 2000; ++i) store.setInt("Level" + std::to_string(i) + std::string(40, 'x'), i);
  }
  const std::string whole = readBytes(file);
  EXPECT_GT(whole.size(), 8192u) << "the database spans several pages";
  const std::string cut = whole.substr(0, whole.size() / 2);
  writeBytes(file, cut);
  return cut;
}

// A valid database with a table of the expected name but a "name" column where "key" should be.
// SQLite opens it without complaint, so the store has to notice the mismatch from the table's
// columns.
std::string makeOtherSchema(const fs::path& file) {
  execSql(file, "CREATE TABLE settings(name TEXT, value INTEGER, extra TEXT); INSERT INTO settings VALUES('a',1,'');");
  return readBytes(file);
}

// Also a valid database, this time with no settings table at all. It holds someone's data, so
// adding a table to it would be as wrong as deleting it.
std::string makeOtherProgram(const fs::path& file) {
  execSql(file, "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES(1, x'00ff');");
  return readBytes(file);
}

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
  const BrokenFileCase cases[] = {
      {"garbage bytes", makeGarbage},
      {"a text file", makeTextFile},
      {"a truncated database", makeTruncated},
      {"a settings table of another shape", makeOtherSchema},
      {"another program's database", makeOtherProgram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    // The cases share one path, so the files of the previous case, its set-aside copy included,
    // must go first; otherwise the count of one below would fail from the second case on.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ec);
    const std::string oldBytes = c.make(file_);
    // Cleared after the file is made, since makeTruncated runs a store of its own and its lines
    // must not count here.
    log_->clear();
    {
      // The checks follow straight after construction: moving the file aside, logging it and
      // opening a fresh file all have to happen in the constructor.
      SettingsStore store(file_.string());
      const auto aside = brokenCopies(file_);
      ASSERT_EQ(aside.size(), 1u) << "one set-aside copy";
      EXPECT_EQ(readBytes(aside[0]), oldBytes) << "the set-aside file keeps the old bytes";
      const auto texts = log_->texts();
      ASSERT_EQ(texts.size(), 1u) << "exactly one log line";
      // The closing quote matters. The new name begins with the old path, so searching for the
      // path alone would also match "settings.db.broken-" and prove nothing about the old name.
      EXPECT_NE(texts[0].find(file_.string() + "'"), std::string::npos) << "names the file: " << texts[0];
      EXPECT_NE(texts[0].find(aside[0].string()), std::string::npos) << "names the new name: " << texts[0];
      EXPECT_TRUE(store.persistent()) << "a fresh file replaces the broken one";
      EXPECT_TRUE(store.values().empty()) << "starts empty";
      store.setInt("Level1", 1);
      EXPECT_TRUE(store.flush()) << "the fresh file takes writes";
    }
    SettingsStore reopened(file_.string());
    EXPECT_EQ(reopened.getInt("Level1", -1), 1) << "the fresh file keeps what was written";
    EXPECT_EQ(brokenCopies(file_).size(), 1u) << "the fresh file is not set aside again";
  }
}

// SQLite keeps 'loud' as text and 1.5 as a real despite the INTEGER column, as neither converts
// without loss. 9000000000 is an integer, but above INT_MAX (2147483647). That gives two log
// lines: two values that are not integers and one out of range.
TEST_F(SettingsStoreTest, ValuesThatAreNotIntegersAreSkippedNotFatal) {
  execSql(file_,
          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
          "INSERT INTO settings VALUES('good', 5), ('text', 'loud'), ('huge', 9000000000), ('real', 1.5);");
  SettingsStore store(file_.string());
  EXPECT_EQ(store.values(), (std::map<std::string, int, std::less<>>{{"good", 5}}))
      << "only the integer that fits is loaded";
  // Each kind reported as what it is: a number too large is not "not an integer".
  EXPECT_EQ(log_->count("ignored 2 value(s)"), 1) << "one line about the values that are not integers";
  // The table is ordered by its primary key, so "real" comes before "text" and is the first key
  // named. The search stops after 're, which is enough to tell the two apart.
  EXPECT_EQ(log_->count("that are not integers (first key 're"), 1);
  EXPECT_EQ(log_->count("ignored 1 value(s)"), 1) << "one line about the integers out of range";
  EXPECT_EQ(log_->count("outside the range of a setting, -2147483648..2147483647 (first key 'huge' = 9000000000)"), 1);
  EXPECT_TRUE(brokenCopies(file_).empty()) << "a few bad rows do not throw the file away";
  store.setInt("text", 2);
  ASSERT_TRUE(store.flush()) << "a bad row can be overwritten";
  EXPECT_EQ(committed(file_).at("text"), 2) << "overwritten in the file";
  // The flush must write the changed key and leave other rows alone. Rewriting the whole table
  // from memory would drop "huge", which was never loaded.
  EXPECT_EQ(committed(file_).at("huge"), 9000000000LL) << "rows the store skipped stay in the file untouched";
}

TEST_F(SettingsStoreTest, WriteFailureIsLoggedRetriedAndLosesNothing) {
  SettingsStore store(file_.string());
  store.setInt("Level1", 1);
  ASSERT_TRUE(store.flush()) << "first commit";

  // Another connection holds the write lock, so our commit fails with SQLITE_BUSY after the busy timeout.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK) << "second connection";
  // IMMEDIATE takes the write lock at once, while a plain BEGIN would take none until its first
  // statement. Readers are not needed for the conflict: the store's own write is what has to fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << "take the lock";
  store.setInt("Level1", 0);
  store.setInt("Level2", 1);
  log_->clear();
  EXPECT_FALSE(store.flush()) << "the commit cannot get the lock";
  EXPECT_FALSE(store.flush()) << "still locked";
  // Two flushes failed since the log was cleared, yet one line is expected. The store must
  // remember that it is already in the failed state, and that same state is what lets the later
  // success be reported as a recovery.
  EXPECT_EQ(log_->count("could not write"), 1) << "logged once, not once per attempt";
  EXPECT_TRUE(store.pending()) << "failed changes are kept";
  EXPECT_EQ(store.getInt("Level2"), 1) << "reads still see the new value";
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK) << "release the lock";
  sqlite3_close(other);
  // Checked before the retry: Level1 is still 1 and Level2 is absent, so neither half of the
  // failed change got through.
  EXPECT_EQ(committed(file_), (std::map<std::string, long long>{{"Level1", 1}}))
      << "the failed commit left the file as it was";

  EXPECT_TRUE(store.flush()) << "the retry succeeds";
  EXPECT_EQ(log_->count("works again"), 1) << "recovery is logged";
  EXPECT_EQ(committed(file_), (std::map<std::string, long long>{{"Level1", 0}, {"Level2", 1}}))
      << "the retried changes reached the file";
}

TEST_F(SettingsStoreTest, FileThatCannotBeOpenedIsLeftAloneAndTheStoreWorksInMemory) {
  // A folder where the file should be: SQLite cannot open it, and it is no broken database to move aside.
  fs::create_directories(file_);
  writeBytes(file_ / "keep.txt", "mine");
  SettingsStore store(file_.string());
  EXPECT_FALSE(store.persistent()) << "runs in memory";
  EXPECT_EQ(log_->count("kept in memory only"), 1) << "says so once";
  EXPECT_TRUE(brokenCopies(file_).empty()) << "nothing moved aside";
  EXPECT_EQ(readBytes(file_ / "keep.txt"), "mine") << "the folder is untouched";
  store.setInt("Level1", 1);
  EXPECT_EQ(store.getInt("Level1"), 1) << "reads and writes work for the run";
  // Setting and reading work without a file, but flush must not claim that a change was stored,
  // since callers use its result to tell whether the data is on disk.
  EXPECT_FALSE(store.flush()) << "a flush with no file reports failure";
}

// On Linux an open connection goes on using the old file after its name is deleted or taken over,
// so writes would succeed and yet reach nothing that can be found by path. The store has to notice
// this at flush time and write all its values again, not just the pending ones.
TEST_F(SettingsStoreTest, FileRemovedOrReplacedUnderARunningStoreIsWrittenAnewFromMemory) {
  struct Case {
    const char* name;
    void (*act)(const fs::path& folder, const fs::path& file);
  };
  const Case cases[] = {
      {"the folder deleted", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
      {"another database renamed over the file",
       [](const fs::path& folder, const fs::path& file) {
         // The other database is built beside the folder, on the same file system, so the rename
         // can replace the store's file in one step while the store is running.
         const fs::path other = folder.parent_path() / "other.db";
         execSql(other,
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO settings VALUES('Stranger', 5)");
         fs::rename(other, file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / "game";
    const fs::path file = folder / "settings.db";
    fs::remove_all(folder);
    SettingsStore store(file.string());
    store.setInt("Level1", 1);
    ASSERT_TRUE(store.flush()) << "first commit";
    c.act(folder, file);
    log_->clear();
    store.setInt("Level2", 1);
    EXPECT_TRUE(store.flush()) << "the commit reaches a file again";
    EXPECT_EQ(log_->count("removed or replaced"), 1) << "said once";
    // Level1 was committed to the file that is now gone and only Level2 was pending, so both being
    // here shows a full rewrite. In the rename case "Stranger" must be absent: memory wins over
    // the foreign file.
    EXPECT_EQ(committed(file), (std::map<std::string, long long>{{"Level1", 1}, {"Level2", 1}}))
        << "the file holds what the run holds, the earlier commit included";
    store.setInt("Level3", 1);
    EXPECT_TRUE(store.flush()) << "later commits go to the new file";
    // The log is not cleared between the two flushes, so a count still at 1 means that the second
    // one added no line. A store that kept comparing against the old file would report a
    // replacement each time.
    EXPECT_EQ(log_->count("removed or replaced"), 1) << "the new file is the store's own";
    EXPECT_EQ(committed(file).size(), 3u) << "and reach it";
  }
}

// A real small file system (tmpfs), made read-only or filled while the game is away. Mounting needs root, which
// CI has; elsewhere the test says why it cannot run.
class MountedFolder {
public:
  explicit MountedFolder(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    // A failed mount leaves mounted_ false instead of failing the test, so the caller must ask
    // mounted() before relying on the small disk.
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~MountedFolder() {
    // MNT_DETACH detaches the folder even while files on it are open. The object lives inside the
    // test body, so this runs before TearDown deletes the folder tree.
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same folder a second time.
  MountedFolder(const MountedFolder&) = delete;
  MountedFolder& operator=(const MountedFolder&) = delete;
  bool mounted() const { return mounted_; }
  bool remount(bool readOnly) {
    return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=256k") == 0;
  }

private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(SettingsStoreTest, ADiskThatRefusesWritesStillGivesTheProgressAndTakesTheChangesLater) {
  // fault makes the disk refuse writes and mend undoes exactly that; both return whether they
  // worked, so a step that did nothing is not mistaken for a result of the store.
  struct Case {
    const char* name;
    bool (*fault)(MountedFolder&, const fs::path& folder);
    bool (*mend)(MountedFolder&, const fs::path& folder);
  };
  const Case cases[] = {
      {"read-only", [](MountedFolder& m, const fs::path&) { return m.remount(true); },
       [](MountedFolder& m, const fs::path&) { return m.remount(false); }},
      {"full",
       [](MountedFolder&, const fs::path& folder) {
         std::ofstream fill(folder / "fill", std::ios::binary);
         const std::string block(4096, 'x');
         // Writes until the stream fails, which is the wanted end. With 256 KiB in all, at most 64
         // blocks of 4096 bytes fit, fewer with the database already there.
         while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
         return true;
       },
       [](MountedFolder&, const fs::path& folder) { return fs::remove(folder / "fill"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / (std::string("disk-") + c.name);
    MountedFolder disk(folder);
    // The skip returns from the whole test, not just from this case.
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root: " << std::strerror(errno);
    const fs::path file = folder / "settings.db";
    {
      SettingsStore before(file.string());
      before.setInt("Level1", 1);
      ASSERT_TRUE(before.flush()) << "progress stored while the disk took it";
    }
    ASSERT_TRUE(c.fault(disk, folder)) << "make the disk refuse writes";
    log_->clear();
    // Opened after the fault, so the store meets a disk that never took a write from it and has to
    // load Level1 all the same. It is declared after disk and so is destroyed first, closing the
    // database before the unmount.
    SettingsStore store(file.string());
    EXPECT_FALSE(store.persistent()) << "the file cannot be written";
    EXPECT_EQ(store.getInt("Level1"), 1) << "the progress is read all the same";
    EXPECT_EQ(log_->count("cannot write"), 1) << "said once";
    store.setInt("Level2", 1);
    EXPECT_FALSE(store.flush()) << "the change cannot reach the disk yet";
    EXPECT_FALSE(store.flush()) << "nor on a second try";
    EXPECT_EQ(log_->count("settings:"), 1) << "the tries add no lines";
    EXPECT_EQ(store.getInt("Level2"), 1) << "the change is kept in memory";

    ASSERT_TRUE(c.mend(disk, folder)) << "the disk takes writes again";
    // The same store object recovers: flush has to try the file again rather than settle for the
    // state found at construction.
    EXPECT_TRUE(store.flush()) << "the kept change is written";
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(log_->count("can be written again"), 1) << "and that is said";
    EXPECT_EQ(committed(file), (std::map<std::string, long long>{{"Level1", 1}, {"Level2", 1}}))
        << "nothing stored before was lost";
  }
}

// Erasing (the account's data cleared): the database is closed before its files go, only its own files go,
// and the store goes on with a fresh file; a store whose file it could not open leaves that file alone.
TEST_F(SettingsStoreTest, EraseRemovesOnlyTheStoresFilesAndStartsAFreshOne) {
  writeBytes(dir_ / "keep.txt", "mine");
  writeBytes(dir_ / "settings.db.broken-1", "an old broken copy");
  {
    SettingsStore store(file_.string());
    store.setInt("Level1", 1);
    store.setInt("BGM_VOLUME_TYPE", 3);
    ASSERT_TRUE(store.flush());
    store.setInt("Level2", 1);  // pending, never committed
    // Makes sure there is a companion file for erase to deal with; a leftover WAL beside a fresh
    // database could otherwise go untested.
    ASSERT_TRUE(fs::exists(file_.string() + "-wal")) << "an open WAL database, as the game has it";
    EXPECT_TRUE(store.erase()) << "erased";
    EXPECT_TRUE(store.values().empty()) << "nothing left in memory";
    EXPECT_FALSE(store.pending()) << "nor waiting to be written";
    EXPECT_TRUE(store.persistent()) << "a fresh file in its place";
    EXPECT_TRUE(committed(file_).empty()) << "which holds nothing of the old values";
    store.setInt("menuStatus", 1);
    ASSERT_TRUE(store.flush()) << "and takes new ones";
  }
  // The temporary store lives until the end of the full expression, so the values are compared
  // before it closes.
  EXPECT_EQ(SettingsStore(file_.string()).values(), (std::map<std::string, int, std::less<>>{{"menuStatus", 1}}))
      << "only what came after the erase is stored";
  EXPECT_EQ(readBytes(dir_ / "keep.txt"), "mine") << "a neighbour is untouched";
  EXPECT_EQ(readBytes(dir_ / "settings.db.broken-1"), "an old broken copy") << "even one named like the store";

  fs::path folder = dir_ / "folder.db";
  fs::create_directories(folder);
  writeBytes(folder / "keep.txt", "mine");
  SettingsStore inMemory(folder.string());
  inMemory.setInt("Level1", 1);
  EXPECT_FALSE(inMemory.erase()) << "a store without its file does not erase";
  EXPECT_EQ(inMemory.getInt("Level1"), 1) << "and keeps its values";
  EXPECT_EQ(readBytes(folder / "keep.txt"), "mine") << "what stands at its path stays";
}

TEST_F(SettingsStoreTest, DefaultPathIsInTheUserDataFolder) {
  // Point the user data folder at the test's folder so the test writes nothing in the real home.
  const char* previous = getenv("XDG_DATA_HOME");
  // The text is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  const std::string path = SettingsStore::defaultPath();
  // Restored before the check, so a failure cannot leave later tests pointed at this folder. A
  // variable that was not set is removed again, not set to an empty string.
  if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(fs::path(path), dir_ / "QuonGames" / "Ricochet" / "settings.db") << "the game's own data folder";
}

}  // namespace
}  // namespace rc
