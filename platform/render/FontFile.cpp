#include "platform/render/FontFile.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace rc {

namespace {

// SDL's memory streams count in int.
constexpr off_t kLargest = 0x7FFFFFFF;

// How well a face's names say "simplified Chinese, regular, proportional"; higher is better.
int chineseFaceScore(std::string_view family, std::string_view style) {
  int score = 0;
  size_t i = 0;
  while (i < family.size()) {
    size_t end = family.find_first_of(" -_", i);
    if (end == std::string_view::npos) end = family.size();
    std::string_view word = family.substr(i, end - i);
    if (word == "SC" || word == "CN" || word == "Hans" || word == "GB") score += 8;
    if (word == "Mono" || word == "Monospace") score -= 2;
    i = end + 1;
  }
  if (style == "Regular" || style == "Book" || style.empty()) score += 1;
  return score;
}

}  // namespace

Result<std::unique_ptr<FontFile>> FontFile::open(const std::string& path) {
  // A mapping costs no copy and lets the system share the pages (a phone's CJK collection is 20 MB or more).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    void* map = MAP_FAILED;
    if (regular && st.st_size > 0 && st.st_size <= kLargest)
      map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (regular && st.st_size > kLargest) return Error("the file is larger than a font can be").inFile(path);
    if (map != MAP_FAILED)
      return std::unique_ptr<FontFile>(
          new FontFile(path, static_cast<const unsigned char*>(map), static_cast<size_t>(st.st_size), true));
  }
  // No mapping (not a plain file, or a system without mmap for it): one read into memory.
  size_t size = 0;
  void* bytes = SDL_LoadFile(path.c_str(), &size);
  if (!bytes || size == 0 || size > static_cast<size_t>(kLargest)) {
    Error error(!bytes ? std::string(SDL_GetError()) : size == 0 ? "the file is empty" : "the file is too large");
    SDL_free(bytes);
    return std::move(error.inFile(path));
  }
  return std::unique_ptr<FontFile>(new FontFile(path, static_cast<const unsigned char*>(bytes), size, false));
}

FontFile::FontFile(std::string path, const unsigned char* data, size_t size, bool mapped)
    : path_(std::move(path)), data_(data), size_(size), mapped_(mapped) {}

FontFile::~FontFile() {
  if (mapped_) munmap(const_cast<unsigned char*>(data_), size_);
  else SDL_free(const_cast<unsigned char*>(data_));
}

_TTF_Font* FontFile::openFace(int pixelSize, long index) const {
  SDL_RWops* rw = SDL_RWFromConstMem(data_, static_cast<int>(size_));
  if (!rw) return nullptr;
  return TTF_OpenFontIndexRW(rw, 1, pixelSize, index);  // closes rw itself, also on failure
}

long FontFile::faceCount() const {
  TTF_Font* probe = openFace(16, 0);
  if (!probe) return 0;
  long n = TTF_FontFaces(probe);
  TTF_CloseFont(probe);
  return n;
}

long FontFile::simplifiedChineseFace() const {
  const long faces = faceCount();
  long best = 0;
  int bestScore = -1000;
  for (long i = 0; faces > 1 && i < faces; ++i) {
    TTF_Font* face = openFace(16, i);
    if (!face) continue;
    const char* family = TTF_FontFaceFamilyName(face);
    const char* style = TTF_FontFaceStyleName(face);
    int score = chineseFaceScore(family ? family : "", style ? style : "");
    TTF_CloseFont(face);
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace rc
