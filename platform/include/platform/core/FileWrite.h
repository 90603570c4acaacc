#pragma once
// The one way the program writes a file (scenes rewritten by `author`, scenarios, traces, recordings,
// pictures). A failed write, flush or close is always an error, never reported as success.
#include <stdexcept>
#include <string>
#include <string_view>

namespace rc {

// A file that could not be written; what() is "cannot write '<path>': <reason>".
class FileWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Makes `bytes` the whole of the file at `path`. A regular file, or a new one, is written to a temporary file
// in the same folder, flushed to the disk and renamed over the old one: on any failure (a full disk, a
// read-only folder) the old file is left as it was and the temporary one is removed. The new file keeps the
// old one's permission bits; a symbolic link is followed, the file it names replaced. A target that exists and
// is not a regular file (a device such as /dev/null, a named pipe), and any path under /dev/ or /proc/ (such
// as /dev/stdout, which may be a file the shell appends to), is opened and written directly, each write and
// the close checked. A regular file this user may not write is refused, as opening it would be. Throws FileWriteError. Any thread; two writers of one path
// at once each leave a whole file, the later rename winning.
void writeFileReplacing(const std::string& path, std::string_view bytes);

// Writes `bytes` to standard output and flushes it; throws FileWriteError("cannot write 'standard output': ...")
// when either fails (a full disk, a closed pipe).
void writeStandardOutput(std::string_view bytes);

}  // namespace rc
