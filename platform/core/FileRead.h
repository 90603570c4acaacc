#pragma once
// The one way the game reads a file from outside (scenes, templates, the project, data assets, scenarios, the
// host configuration, sprites, sounds): a regular file, never a folder, named pipe, socket or device (a pipe
// blocks its reader for ever, a device such as /dev/zero never ends), of at most a stated number of bytes,
// checked before a byte is read. Any thread.
#include <cstddef>
#include <string>

namespace rc {

// The whole of the file at `path`. Throws LoadError("<path>: <what>") when it is missing, not a regular file,
// larger than `maxBytes` (also when it grows past that while being read) or cannot be read.
std::string readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace rc
