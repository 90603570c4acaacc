#pragma once
// The one way the game reads a file from outside (scenes, templates, the project, data assets, scenarios, the
// host configuration, sprites, sounds): a regular file, never a folder, named pipe, socket or device (a pipe
// blocks its reader for ever, a device such as /dev/zero never ends), of at most a stated number of bytes,
// checked before a byte is read. Any thread.
#include <cstddef>
#include <string>

#include "platform/core/Error.h"

namespace rc {

// A file that cannot be read: what() is "<path>: <reason>", reason() the part after the path.
class FileReadError : public LoadError {
public:
  FileReadError(const std::string& path, std::string reason)
      : LoadError(Error(reason).inFile(path)), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

private:
  std::string reason_;
};

// The whole of the file at `path`. Throws FileReadError when it is missing, not a regular file, larger than
// `maxBytes` (also when it grows past that while being read) or cannot be read.
std::string readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace rc
