#pragma once
// AssetUnpacker: copies the game's assets out of a read-only package into a folder the engine reads like the
// desktop's assets folder. On a phone the assets live inside the APK, where only SDL's file reader
// (SDL_RWFromFile with a relative path) sees them; the engine reads ordinary files, so the phone's entry
// point unpacks them into the app's internal storage at start.
//
// The package holds a list, `asset-list.txt`, written by the Android build: one line per file,
// "relative/path<TAB>size<TAB>sha256". The unpacker keeps its own copy of the list in the target folder and
// copies only the files whose line changed since the last unpack, so a start after an update costs what
// changed and an ordinary start costs one list read.
//
// The list is outside data: a path that is absolute, holds "..", "\", an empty part or a control character,
// or a line that does not parse, stops the unpack with an error naming the line; nothing is written outside
// the target folder.
#include <string>

#include "platform/core/Result.h"

namespace rc::app {

struct UnpackCounts {
  int copied = 0;     // files written this time
  int unchanged = 0;  // files already up to date
};

// `source`: the package root as SDL sees it ("" on Android: the APK's assets; a folder elsewhere, for tests).
// `target`: the folder to fill (created if needed). What was done, or what went wrong (naming the list and its
// line, or the file).
Result<UnpackCounts> unpackAssets(const std::string& source, const std::string& target);

// The name of the list file inside the package and inside the target.
inline constexpr const char* kAssetListName = "asset-list.txt";

}  // namespace rc::app
