#pragma once
// SettingsStore: the player's persistent settings, integers by text key ("Level3" = 1, "BGM_VOLUME_TYPE" = 6).
// Installed on the Engine as a service; game code reaches it as `engine.service<SettingsStore>()`.
//
// The in-memory map is the source of truth: it is loaded once at construction and every read and write goes to
// it at once. Writes reach the file (an SQLite database in WAL mode) in one transaction at the end of the frame
// in which they were made (endFrame), on flush(), and when the store is destroyed. A committed value survives the
// process being killed at any moment; a power cut may lose the last commits but never corrupts the file.
//
// The file: `path` as given, or, when empty, settings.db in the user's data folder (SDL_GetPrefPath("QuonGames",
// "Ricochet"): ~/.local/share/QuonGames/Ricochet/ on Linux, the app's internal storage on Android).
// A file that is not a usable settings database (garbage, truncated, corrupt, another program's schema) is moved
// aside to "<file>.broken-<unix seconds>" with one log line naming both paths, and the store starts empty. A file
// that cannot be written for another reason (a read-only medium, a full disk, no permission, locked) is left
// untouched: what it holds is read all the same (read-only), changes are kept in memory, one line says so, and the
// file is opened again every few seconds of real time while changes wait (and at every flush()) until it takes
// them. Write errors are logged, never thrown; the failed writes stay pending and are retried at the next commit,
// and what the file held before stays intact. A file deleted or replaced under a running game (its folder removed,
// another file renamed over it) is noticed at the next commit: the store is written anew at its path from what is
// in memory, with one log line.
//
// Main thread only. Nothing here throws.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace rc {

class SettingsStore : public Service {
public:
  // Opens (or creates) the settings file at `path`; empty: the user's data folder (see above).
  explicit SettingsStore(std::string path = {});
  ~SettingsStore() override;  // commits what is pending
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The default file: settings.db in the user's data folder, or "settings.db" in the working folder when the
  // platform has no data folder.
  static std::string defaultPath();

  int getInt(std::string_view key, int fallback = 0) const;  // `fallback` when the key is absent
  void setInt(std::string_view key, int value);              // setting the stored value again changes nothing
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Every key and value, sorted by key (scenario traces, debugging).
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

  // Deletes the player's settings for good, file and all: closes the database first, removes the file and
  // the log files SQLite keeps beside it (-wal, -shm, -journal) and nothing else, then starts a fresh empty
  // file at the same path. Returns false, with a log line, when the store runs in memory only (its file is
  // another process's or unreadable, so it is left alone) or a file could not be removed; the store then
  // holds what the file still holds. Not during a flush (main thread, like everything here).
  bool erase();
  // Commits every pending change now. Returns false if the file could not be written (logged once per run of
  // failures) or the store runs in memory only.
  bool flush();
  // Whether changes wait for a commit.
  bool pending() const;
  // The settings file in use.
  const std::string& path() const { return path_; }
  // False when the store runs in memory only (the file could not be opened, or keepInMemory()).
  bool persistent() const;
  // Commits what is pending, closes the file and from then on keeps every change in memory only, never opening
  // the file again. For a process about to fork copies of itself (the solver's snapshots of a world): an SQLite
  // connection must not be used on both sides of a fork.
  void keepInMemory();

  // End of frame: commits what the frame changed.
  void endFrame(Engine&) override;
  // The app left (AppLifecycle): a phone may end it there without a word, or lose power before it comes back.
  // What is pending is committed now, and at the end of that frame (after what game code set as it heard the
  // news) the file itself is brought up to date and synced: commits live in the database's write-ahead log
  // until then, safe from the app being killed but not from a power cut.
  void appSuspended(Engine&) override;
  // Commits what is pending and moves the write-ahead log into the database file, synced. False, logged, when
  // the file could not be written.
  bool flushToFile();

private:
  using Values = std::map<std::string, int, std::less<>>;
  struct Db;
  struct Opening;

  void open();
  Opening attemptOpen() const;
  bool readWithoutWriting(Values& values) const;
  void startUnwritable(const std::string& reason, bool read);
  bool setAside(const std::string& reason);
  bool reopen();
  void recreate();
  bool commit();

  std::string path_;
  Values values_;
  // Changes not yet committed: key → new value, or deletion. `clearAll_` empties the table before they apply.
  std::map<std::string, std::pair<bool, int>, std::less<>> changes_;
  bool clearAll_ = false;
  bool lastWriteFailed_ = false;  // one log line per run of failures, not one per frame
  bool retrying_ = false;         // no writable file yet: changes are kept and the file is opened again later
  double lastReopen_ = -1e9;      // real time of the last attempt to open the file again (endFrame)
  bool syncAtFrameEnd_ = false;   // the app left during this frame: flushToFile at its end
  std::unique_ptr<Db> db_;
};

}  // namespace rc
