#include "platform/store/SettingsStore.h"

#include <SDL.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using Values = std::map<std::string, int, std::less<>>;

// How long a store whose file could not be written waits between attempts to open it again, in real seconds: a
// retry costs a file open, and the frames in between keep their changes in memory.
constexpr double kReopenInterval = 2.0;

// Why opening failed: the step and SQLite's message, with SQLite's code. A broken file (unusable as our database,
// as opposed to locked, unreadable or on a full disk) is what decides between moving it aside and leaving it alone.
bool isBroken(const Error& failure) {
  const int primary = failure.code() & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Error failure(sqlite3* db, int rc, std::string_view step) {
  return Error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)).under(std::string(step)).withCode(rc);
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

// Runs a statement that returns at most one text value (a pragma); `result` receives it.
int singleText(sqlite3* db, const char* sql, std::string* result = nullptr) {
  int rc = SQLITE_OK;
  Statement st = prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    if (result) {
      const unsigned char* text = sqlite3_column_text(st.get(), 0);
      *result = text ? reinterpret_cast<const char*>(text) : "";
    }
    rc = sqlite3_step(st.get());
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string freeName(const std::string& base) {
  std::error_code ec;
  std::string name = base;
  for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// The file behind a path, as the kernel knows it: a deleted folder or a file renamed over ours gives another
// identity (or none), which a commit into the open handle would never notice.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

// The steps of opening, each on a connection already made. A failure says which step and why.
using Step = Result<void>;

// The statements every commit runs, prepared once.
struct Statements {
  Statement begin, commit, rollback, upsert, remove, removeAll;
};

Step prepareStatements(sqlite3* db, Statements& out) {
  struct Sql {
    Statement Statements::*statement;
    const char* text;
  };
  for (const Sql& sql : {Sql{&Statements::begin, "BEGIN IMMEDIATE"}, Sql{&Statements::commit, "COMMIT"},
                         Sql{&Statements::rollback, "ROLLBACK"},
                         Sql{&Statements::upsert,
                             "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
                         Sql{&Statements::remove, "DELETE FROM settings WHERE key = ?1"},
                         Sql{&Statements::removeAll, "DELETE FROM settings"}}) {
    int rc = SQLITE_OK;
    out.*sql.statement = prepare(db, sql.text, rc);
    if (rc != SQLITE_OK) return failure(db, rc, "prepare");
  }
  return {};
}

DbHandle connect(const std::string& path, int flags, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  DbHandle handle(raw);
  if (rc != SQLITE_OK) return handle;
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 500);
  // The file is outside data: a schema found in it (triggers, views) gets no say beyond plain SQL, and
  // writable_schema tricks are refused.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return handle;
}

Step checkIntegrity(sqlite3* db) {
  std::string check;
  if (int rc = singleText(db, "PRAGMA quick_check(1)", &check); rc != SQLITE_OK) return failure(db, rc, "check");
  if (check != "ok") return Error(check).under("check").withCode(SQLITE_CORRUPT);
  return {};
}

// Our table, or an empty database to create it in (`empty`). Anything else is another program's file.
Step checkSchema(sqlite3* db, bool& empty) {
  int rc = SQLITE_OK;
  int columns = 0;
  bool keyColumn = false, valueColumn = false;
  {
    Statement info = prepare(db, "PRAGMA table_info(settings)", rc);
    if (rc != SQLITE_OK) return failure(db, rc, "schema");
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      ++columns;
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
      const bool primaryKey = sqlite3_column_int(info.get(), 5) == 1;
      if (name && std::string_view(name) == "key" && primaryKey) keyColumn = true;
      if (name && std::string_view(name) == "value") valueColumn = true;
    }
    if (rc != SQLITE_DONE) return failure(db, rc, "schema");
  }
  empty = columns == 0;
  if (empty) {
    std::string tables;
    rc = singleText(db, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", &tables);
    if (rc != SQLITE_OK) return failure(db, rc, "schema");
    if (tables != "0") return Error("no settings table").under("schema").withCode(SQLITE_NOTADB);
  } else if (columns != 2 || !keyColumn || !valueColumn) {
    return Error("the settings table is not (key, value)").under("schema").withCode(SQLITE_NOTADB);
  }
  return {};
}

// A value of another type and an integer too large for a setting are both skipped, each reported as what it is.
Step readValues(sqlite3* db, const std::string& path, Values& values) {
  int rc = SQLITE_OK;
  Statement all = prepare(db, "SELECT key, value FROM settings", rc);
  if (rc != SQLITE_OK) return failure(db, rc, "read");
  int notIntegers = 0, outOfRange = 0;
  std::string firstNotInteger, firstOutOfRange;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_blob(all.get(), 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(all.get(), 0)));
    const sqlite3_int64 value = sqlite3_column_int64(all.get(), 1);
    if (sqlite3_column_type(all.get(), 1) != SQLITE_INTEGER) {
      if (notIntegers++ == 0) firstNotInteger = key;
      continue;
    }
    if (value < INT_MIN || value > INT_MAX) {
      if (outOfRange++ == 0) firstOutOfRange = key + "' = " + std::to_string(value);
      continue;
    }
    values[std::move(key)] = static_cast<int>(value);
  }
  if (rc != SQLITE_DONE) return failure(db, rc, "read");
  if (notIntegers > 0)
    Log::warning("settings: ignored " + std::to_string(notIntegers) + " value(s) in '" + path +
                 "' that are not integers (first key '" + firstNotInteger + "')");
  if (outOfRange > 0)
    Log::warning("settings: ignored " + std::to_string(outOfRange) + " value(s) in '" + path +
                 "' outside the range of a setting, " + std::to_string(INT_MIN) + ".." + std::to_string(INT_MAX) +
                 " (first key '" + firstOutOfRange + ")");
  return {};
}

// Only once the file is known to be ours and has been read may anything write to it (switching to WAL rewrites the
// header), so a file moved aside keeps the bytes it had and a disk that refuses writes still gives its values.
Step makeWritable(sqlite3* db, const std::string& path, bool empty) {
  if (sqlite3_db_readonly(db, "main") == 1)
    return Error("the file is read-only").under("open").withCode(SQLITE_READONLY);
  std::string mode;
  if (int rc = singleText(db, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) return failure(db, rc, "journal");
  if (mode != "wal") Log::warning("settings: '" + path + "' cannot use write-ahead logging (mode " + mode + ")");
  // NORMAL in WAL mode: a commit is in the log file before it returns, so it survives the process dying; only an
  // OS crash or power cut can drop the newest commits. FULL would add an fsync to every frame that changed a
  // setting, on the main thread.
  if (int rc = singleText(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return failure(db, rc, "synchronous");
  if (empty) {
    const int rc = sqlite3_exec(
        db, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID", nullptr,
        nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "create");
  }
  return {};
}

}  // namespace

struct SettingsStore::Db {
  DbHandle handle;
  Statements sql;
  std::optional<std::pair<dev_t, ino_t>> identity;  // of the file when it was opened
};

// What one attempt at opening the file gave: the values it read (even when it could not be made writable) and,
// when everything worked, the connection to commit through.
struct SettingsStore::Opening {
  Values values;
  bool read = false;
  std::unique_ptr<Db> db;
  std::optional<Error> failed;
};

std::string SettingsStore::defaultPath() {
  if (char* pref = SDL_GetPrefPath("QuonGames", "Ricochet")) {
    std::string folder = pref;
    SDL_free(pref);
    return folder + "settings.db";
  }
  Log::warning(std::string("settings: no user data folder (") + SDL_GetError() +
               "); using settings.db in the working folder");
  return "settings.db";
}

SettingsStore::SettingsStore(std::string path) : path_(path.empty() ? defaultPath() : std::move(path)) {
  try {
    open();
  } catch (const std::exception& e) {
    // Only allocation can throw here; a store without its file still serves the run.
    db_.reset();
    values_.clear();
    Log::error("settings: could not open '" + path_ + "': " + e.what() + "; settings are kept in memory only");
  }
}

SettingsStore::~SettingsStore() {
  try {
    flush();
  } catch (...) {
    // A destructor must not throw; flush() already logged what it could.
  }
}

SettingsStore::Opening SettingsStore::attemptOpen() const {
  Opening out;
  std::error_code ec;
  const fs::path file(path_);
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  int rc = SQLITE_OK;
  auto db = std::make_unique<Db>();
  db->handle = connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  sqlite3* raw = db->handle.get();
  if (rc != SQLITE_OK) {
    out.failed = failure(raw, rc, "open");
    return out;
  }
  // Keeps a failed step's error; true when it failed.
  auto failed = [&out](Step step) {
    if (!step) out.failed = std::move(step).error();
    return !step.ok();
  };
  bool empty = false;
  if (failed(checkIntegrity(raw)) || failed(checkSchema(raw, empty))) return out;
  if (!empty && failed(readValues(raw, path_, out.values))) return out;
  out.read = true;
  if (failed(makeWritable(raw, path_, empty)) || failed(prepareStatements(raw, db->sql))) return out;
  db->identity = fileIdentity(path_);
  out.db = std::move(db);
  return out;
}

// A file that cannot be made writable may still be readable (a read-only medium, a full disk that refuses the
// log file): the player's progress is read from it all the same.
bool SettingsStore::readWithoutWriting(Values& values) const {
  for (const char* uri : {"file:%s?mode=ro", "file:%s?immutable=1"}) {
    char* name = sqlite3_mprintf(uri, path_.c_str());
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name, &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_free(name);
    DbHandle handle(raw);
    if (rc != SQLITE_OK) continue;
    bool empty = false;
    Values read;
    if (!checkIntegrity(raw) || !checkSchema(raw, empty) || (!empty && !readValues(raw, path_, read))) continue;
    values = std::move(read);
    return true;
  }
  return false;
}

void SettingsStore::open() {
  // The two attempts: the file as found, then (if it was broken and moved aside) a fresh one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Opening opened = attemptOpen();
    values_ = std::move(opened.values);
    if (!opened.failed) {
      db_ = std::move(opened.db);
      return;
    }
    if (isBroken(*opened.failed) && attempt == 0) {
      values_.clear();
      if (!setAside(opened.failed->text())) break;
      continue;  // moved aside: start a fresh file
    }
    const bool read = opened.read || readWithoutWriting(values_);
    startUnwritable(opened.failed->text(), read);
    return;
  }
  values_.clear();
  retrying_ = false;
}

void SettingsStore::startUnwritable(const std::string& reason, bool read) {
  retrying_ = true;
  if (read)
    Log::error("settings: cannot write '" + path_ + "' (" + reason + "); the " + std::to_string(values_.size()) +
               " setting(s) read from it are kept, and changes are kept in memory until the file can be written");
  else
    Log::error("settings: could not open '" + path_ + "' (" + reason +
               "); settings are kept in memory only until the file can be opened");
}

bool SettingsStore::setAside(const std::string& reason) {
  const std::string target = freeName(path_ + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr))));
  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    Log::error("settings: '" + path_ + "' is not a usable settings database (" + reason +
               ") and could not be moved aside (" + ec.message() + "); settings are kept in memory only");
    return false;
  }
  // A log file left beside the broken one belongs to it; a fresh database must never replay it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code sideEc;
    if (fs::exists(path_ + suffix, sideEc)) fs::rename(path_ + suffix, target + suffix, sideEc);
    if (sideEc) fs::remove(path_ + suffix, sideEc);
  }
  Log::warning("settings: '" + path_ + "' is not a usable settings database (" + reason + "); moved it to '" + target +
               "' and started with empty settings");
  return true;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (!db_ && !retrying_) return;
  auto change = changes_.find(key);
  if (change != changes_.end()) change->second = {true, value};
  else changes_.emplace(std::string(key), std::pair{true, value});
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!db_ && !retrying_) return;
  auto change = changes_.find(key);
  if (change != changes_.end()) change->second = {false, 0};
  else changes_.emplace(std::string(key), std::pair{false, 0});
}

void SettingsStore::deleteAll() {
  values_.clear();
  changes_.clear();
  if (db_ || retrying_) clearAll_ = true;
}

bool SettingsStore::erase() {
  if (!db_) {
    Log::error("settings: '" + path_ + "' is not open, so it is not erased; the settings stay as they are");
    return false;
  }
  // SQLite must not hold the file while it goes: a handle left open would go on writing into a file that no
  // longer has a name, or bring a deleted log back.
  db_.reset();
  changes_.clear();
  clearAll_ = false;
  lastWriteFailed_ = false;
  std::error_code ec;
  fs::remove(path_, ec);
  if (ec) {
    // The file and its log stay together, as they were.
    Log::error("settings: could not remove '" + path_ + "' (" + ec.message() + "); the settings stay as they are");
    open();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::remove(path_ + suffix, ec);
    if (ec) {
      // A fresh database would take the old log for its own and bring the old values back.
      values_.clear();
      Log::error("settings: could not remove '" + path_ + suffix + "' (" + ec.message() +
                 "); settings are kept in memory only for this run");
      return false;
    }
  }
  open();
  if (db_) Log::info("settings: erased '" + path_ + "'");
  return db_ != nullptr;
}

bool SettingsStore::pending() const { return clearAll_ || !changes_.empty(); }

bool SettingsStore::persistent() const { return db_ != nullptr; }

bool SettingsStore::reopen() {
  Opening opened = attemptOpen();
  if (opened.failed) return false;
  // What the file holds now joins what the run changed: the run's own changes win, and a value the file had but the
  // run never read (it could not be read before) comes back.
  if (!clearAll_)
    for (auto& [key, value] : opened.values)
      if (!changes_.contains(key)) values_.insert_or_assign(key, value);
  db_ = std::move(opened.db);
  retrying_ = false;
  Log::info("settings: '" + path_ + "' can be written again; " + std::to_string(changes_.size() + (clearAll_ ? 1 : 0)) +
            " change(s) kept in memory are written now");
  return true;
}

// The file was deleted (its folder too, perhaps) or another file was put in its place while the game ran: commits
// into the open handle would go nowhere. The store is recreated at its path from what is in memory.
void SettingsStore::recreate() {
  Log::warning("settings: '" + path_ + "' was removed or replaced while the game ran; writing the " +
               std::to_string(values_.size()) + " setting(s) in memory to a new file there");
  db_.reset();
  Opening opened = attemptOpen();
  if (opened.failed && isBroken(*opened.failed) && setAside(opened.failed->text())) opened = attemptOpen();
  if (opened.failed) {
    startUnwritable(opened.failed->text(), false);
  } else {
    db_ = std::move(opened.db);
  }
  clearAll_ = true;
  changes_.clear();
  for (const auto& [key, value] : values_) changes_.emplace(key, std::pair{true, value});
}

bool SettingsStore::flush() {
  if (!pending()) return db_ != nullptr;
  if (!db_ && !(retrying_ && reopen())) return false;
  if (fileIdentity(path_) != db_->identity) {
    recreate();
    if (!db_) return false;
  }
  return commit();
}

bool SettingsStore::commit() {
  sqlite3* db = db_->handle.get();
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  };

  int rc = run(db_->sql.begin.get());
  if (rc == SQLITE_OK && clearAll_) rc = run(db_->sql.removeAll.get());
  for (auto it = changes_.begin(); rc == SQLITE_OK && it != changes_.end(); ++it) {
    const auto& [key, change] = *it;
    sqlite3_stmt* st = change.first ? db_->sql.upsert.get() : db_->sql.remove.get();
    rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK && change.first) rc = sqlite3_bind_int(st, 2, change.second);
    if (rc == SQLITE_OK) rc = run(st);
    else sqlite3_clear_bindings(st);
  }
  if (rc == SQLITE_OK) rc = run(db_->sql.commit.get());

  if (rc != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    // Undo the partial transaction so the file keeps exactly what it held before this commit.
    if (!sqlite3_get_autocommit(db)) run(db_->sql.rollback.get());
    if (!lastWriteFailed_)
      Log::error("settings: could not write '" + path_ + "' (" + message + "); " +
                 std::to_string(changes_.size() + (clearAll_ ? 1 : 0)) +
                 " change(s) kept in memory and retried at the next commit");
    lastWriteFailed_ = true;
    return false;
  }
  if (lastWriteFailed_) Log::info("settings: writing '" + path_ + "' works again");
  lastWriteFailed_ = false;
  changes_.clear();
  clearAll_ = false;
  return true;
}

void SettingsStore::endFrame(Engine& engine) {
  if (syncAtFrameEnd_) {
    syncAtFrameEnd_ = false;
    flushToFile();
    return;
  }
  if (!pending()) return;
  // Without a writable file every frame would try to open it again; a few seconds apart is enough to notice the
  // disk taking writes again.
  const double now = engine.clock().realTime();
  if (!db_ && retrying_ && now - lastReopen_ < kReopenInterval) return;
  if (!db_) lastReopen_ = now;
  flush();
}

void SettingsStore::keepInMemory() {
  flush();
  db_.reset();
  retrying_ = false;
  syncAtFrameEnd_ = false;
}

void SettingsStore::appSuspended(Engine&) {
  flush();
  syncAtFrameEnd_ = true;
}

bool SettingsStore::flushToFile() {
  if (!flush() || !db_) return false;
  // A passive checkpoint waits for nobody (the game is the file's only user); with synchronous=NORMAL it syncs
  // the log before copying it and the database after.
  const int rc = sqlite3_wal_checkpoint_v2(db_->handle.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Log::error("settings: could not bring '" + path_ + "' up to date (" + sqlite3_errmsg(db_->handle.get()) +
             "); what was saved stays in its log");
  return false;
}

// Called once per Engine by installPlatformServices.
void installSettingsStore(Engine& engine, const std::string& path) {
  engine.addService(std::make_unique<SettingsStore>(path));
}

}  // namespace rc
