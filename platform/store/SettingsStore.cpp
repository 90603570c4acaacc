#include "platform/store/SettingsStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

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

// Why opening failed. `broken` means the file itself is unusable as our database (as opposed to the file being
// locked, unreadable or on a full disk), which is what decides between moving it aside and leaving it alone.
struct OpenFailure {
  bool broken = false;
  std::string reason;
};

bool isBrokenFileCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenFailure failure(sqlite3* db, int rc, std::string_view what) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {isBrokenFileCode(rc), std::string(what) + ": " + message};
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

}  // namespace

struct SettingsStore::Db {
  DbHandle handle;
  Statement begin, commit, rollback, upsert, remove, removeAll;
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

void SettingsStore::open() {
  // The two attempts: the file as found, then (if it was broken and moved aside) a fresh one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    values_.clear();
    std::error_code ec;
    const fs::path file(path_);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    auto tryOpen = [&]() -> std::optional<OpenFailure> {
      sqlite3* raw = nullptr;
      int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      auto db = std::make_unique<Db>();
      db->handle.reset(raw);
      if (rc != SQLITE_OK) return failure(raw, rc, "open");
      sqlite3_extended_result_codes(raw, 1);
      sqlite3_busy_timeout(raw, 500);
      // The file is outside data: a schema found in it (triggers, views) gets no say beyond plain SQL, and
      // writable_schema tricks are refused.
      sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
      sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

      std::string check;
      if ((rc = singleText(raw, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) return failure(raw, rc, "check");
      if (check != "ok") return OpenFailure{true, "check: " + check};

      // Our table, or an empty database to create it in. Anything else is another program's file.
      int columns = 0;
      bool keyColumn = false, valueColumn = false;
      {
        Statement info = prepare(raw, "PRAGMA table_info(settings)", rc);
        if (rc != SQLITE_OK) return failure(raw, rc, "schema");
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
          ++columns;
          const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
          const bool primaryKey = sqlite3_column_int(info.get(), 5) == 1;
          if (name && std::string_view(name) == "key" && primaryKey) keyColumn = true;
          if (name && std::string_view(name) == "value") valueColumn = true;
        }
        if (rc != SQLITE_DONE) return failure(raw, rc, "schema");
      }
      if (columns == 0) {
        std::string tables;
        rc = singleText(raw, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", &tables);
        if (rc != SQLITE_OK) return failure(raw, rc, "schema");
        if (tables != "0") return OpenFailure{true, "schema: no settings table"};
      } else if (columns != 2 || !keyColumn || !valueColumn) {
        return OpenFailure{true, "schema: the settings table is not (key, value)"};
      }

      // Only now that the file is known to be ours may anything write to it (switching to WAL rewrites the
      // header), so a file moved aside keeps the bytes it had.
      std::string mode;
      if ((rc = singleText(raw, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(raw, rc, "journal");
      if (mode != "wal")
        Log::warning("settings: '" + path_ + "' cannot use write-ahead logging (mode " + mode + ")");
      // NORMAL in WAL mode: a commit is in the log file before it returns, so it survives the process dying;
      // only an OS crash or power cut can drop the newest commits. FULL would add an fsync to every frame that
      // changed a setting, on the main thread.
      if ((rc = singleText(raw, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failure(raw, rc, "synchronous");

      if (columns == 0) {
        rc = sqlite3_exec(raw,
                          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                          "WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failure(raw, rc, "create");
      }

      {
        Statement all = prepare(raw, "SELECT key, value FROM settings", rc);
        if (rc != SQLITE_OK) return failure(raw, rc, "read");
        // A value of another type and an integer too large for a setting are both skipped, each reported as
        // what it is.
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
          values_[std::move(key)] = static_cast<int>(value);
        }
        if (rc != SQLITE_DONE) return failure(raw, rc, "read");
        if (notIntegers > 0)
          Log::warning("settings: ignored " + std::to_string(notIntegers) + " value(s) in '" + path_ +
                       "' that are not integers (first key '" + firstNotInteger + "')");
        if (outOfRange > 0)
          Log::warning("settings: ignored " + std::to_string(outOfRange) + " value(s) in '" + path_ +
                       "' outside the range of a setting, " + std::to_string(INT_MIN) + ".." +
                       std::to_string(INT_MAX) + " (first key '" + firstOutOfRange + ")");
      }

      struct Sql {
        Statement Db::*statement;
        const char* text;
      };
      for (const Sql& sql : {Sql{&Db::begin, "BEGIN IMMEDIATE"}, Sql{&Db::commit, "COMMIT"},
                             Sql{&Db::rollback, "ROLLBACK"},
                             Sql{&Db::upsert,
                                 "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
                             Sql{&Db::remove, "DELETE FROM settings WHERE key = ?1"},
                             Sql{&Db::removeAll, "DELETE FROM settings"}}) {
        (*db).*sql.statement = prepare(raw, sql.text, rc);
        if (rc != SQLITE_OK) return failure(raw, rc, "prepare");
      }
      db_ = std::move(db);
      return std::nullopt;
    };

    const std::optional<OpenFailure> failed = tryOpen();
    if (!failed) return;
    db_.reset();
    values_.clear();
    if (failed->broken && attempt == 0) {
      setAside(failed->reason);
      if (!fs::exists(path_, ec)) continue;  // moved aside: start a fresh file
      return;
    }
    Log::error("settings: could not open '" + path_ + "' (" + failed->reason +
               "); settings are kept in memory only for this run");
    return;
  }
}

void SettingsStore::setAside(const std::string& reason) {
  const std::string target = freeName(path_ + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr))));
  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    Log::error("settings: '" + path_ + "' is not a usable settings database (" + reason +
               ") and could not be moved aside (" + ec.message() + "); settings are kept in memory only");
    return;
  }
  // A log file left beside the broken one belongs to it; a fresh database must never replay it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code sideEc;
    if (fs::exists(path_ + suffix, sideEc)) fs::rename(path_ + suffix, target + suffix, sideEc);
    if (sideEc) fs::remove(path_ + suffix, sideEc);
  }
  Log::warning("settings: '" + path_ + "' is not a usable settings database (" + reason + "); moved it to '" +
               target + "' and started with empty settings");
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
  if (!db_) return;
  auto change = changes_.find(key);
  if (change != changes_.end())
    change->second = {true, value};
  else
    changes_.emplace(std::string(key), std::pair{true, value});
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!db_) return;
  auto change = changes_.find(key);
  if (change != changes_.end())
    change->second = {false, 0};
  else
    changes_.emplace(std::string(key), std::pair{false, 0});
}

void SettingsStore::deleteAll() {
  values_.clear();
  changes_.clear();
  if (db_) clearAll_ = true;
}

bool SettingsStore::pending() const { return clearAll_ || !changes_.empty(); }

bool SettingsStore::persistent() const { return db_ != nullptr; }

bool SettingsStore::flush() {
  if (!db_) return false;
  if (!pending()) return true;
  sqlite3* db = db_->handle.get();

  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  };

  int rc = run(db_->begin.get());
  if (rc == SQLITE_OK && clearAll_) rc = run(db_->removeAll.get());
  for (auto it = changes_.begin(); rc == SQLITE_OK && it != changes_.end(); ++it) {
    const auto& [key, change] = *it;
    sqlite3_stmt* st = change.first ? db_->upsert.get() : db_->remove.get();
    rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK && change.first) rc = sqlite3_bind_int(st, 2, change.second);
    if (rc == SQLITE_OK) rc = run(st);
    else sqlite3_clear_bindings(st);
  }
  if (rc == SQLITE_OK) rc = run(db_->commit.get());

  if (rc != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    // Undo the partial transaction so the file keeps exactly what it held before this commit.
    if (!sqlite3_get_autocommit(db)) run(db_->rollback.get());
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

void SettingsStore::endFrame(Engine&) {
  if (syncAtFrameEnd_) {
    syncAtFrameEnd_ = false;
    flushToFile();
  } else if (pending()) {
    flush();
  }
}

void SettingsStore::appSuspended(Engine&) {
  flush();
  syncAtFrameEnd_ = true;
}

bool SettingsStore::flushToFile() {
  if (!flush()) return false;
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
