#pragma once
// The one way the program writes a file (scenes rewritten by `author`, scenarios, traces, recordings,
// pictures). A failed write, flush or close is always an error, never reported as success.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace rc {

// Makes `bytes` the whole of the file at `path`. A regular file, or a new one, is written to a temporary file
// in the same folder, flushed to the disk and renamed over the old one: on any failure (a full disk, a
// read-only folder) the old file is left as it was and the temporary one is removed. The new file keeps the
// old one's permission bits; a symbolic link is followed, the file it names replaced. A target that exists and
// is not a regular file (a device such as /dev/null, a named pipe), and any path under /dev/ or /proc/ (such
// as /dev/stdout, which may be a file the shell appends to), is opened and written directly, each write and
// the close checked. A regular file this user may not write is refused, as opening it would be. A failure's
// Error reads "cannot write '<path>': <reason>", with the errno as its code. Any thread; two writers of one path
// at once each leave a whole file, the later rename winning.
Result<void> writeFileReplacing(const std::string& path, std::string_view bytes);

// Writes `bytes` to standard output and flushes it; the Error "cannot write 'standard output': ..." when either
// fails (a full disk, a closed pipe).
Result<void> writeStandardOutput(std::string_view bytes);

// Standard output when `path` is empty, else the file at `path` (writeFileReplacing): the commands' --out.
Result<void> writeOutput(const std::string& path, std::string_view bytes);

}  // namespace rc
