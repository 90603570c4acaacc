#pragma once
// FontFile: one font file's bytes, read once (mapped read-only; read into memory where mapping fails) and
// shared by every pixel size opened from it, so a size costs no file access. Chooses the face of a collection
// (.ttc) that draws simplified Chinese when nobody said which.
//
// Owns the bytes; every font opened from them must be closed before the FontFile goes (FontLibrary keeps
// it for as long as its fonts). Opening and closing go through the caller's FreeType lock (see FontLibrary).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Result.h"

struct _TTF_Font;

namespace rc {

class FontFile {
public:
  // The file's bytes, or why it cannot be read.
  static Result<std::unique_ptr<FontFile>> open(const std::string& path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  const std::string& path() const { return path_; }
  size_t size() const { return size_; }

  // Face `index` at a pixel size; the caller owns it (TTF_CloseFont). Null with SDL_ttf's error set.
  _TTF_Font* openFace(int pixelSize, long index) const;
  long faceCount() const;  // 0 when the bytes are no font
  // The face of a collection meant for simplified Chinese by its name ("… SC", "… CN", "… Hans", "… GB"),
  // a proportional and regular one before a monospaced or styled one; 0 for a single face or no such name.
  long simplifiedChineseFace() const;

private:
  FontFile(std::string path, const unsigned char* data, size_t size, bool mapped);

  std::string path_;
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;  // else data_ came from SDL_LoadFile
};

}  // namespace rc
