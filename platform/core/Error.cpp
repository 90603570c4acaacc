/*
 * Builds an error message from the inside out, as each caller adds the file, object or field it
 * knows. Once a file is set that level is complete, and further context goes on a new outer error
 * that holds it as its cause.
 */
#include "platform/core/Error.h"

namespace rc {

void Error::wrapIfWhole() {
  if (file_.empty()) return;
  Error outer;
  outer.cause_ = std::make_shared<const Error>(std::move(*this));
  *this = std::move(outer);
}

Error& Error::inFile(std::string file, int line) & {
  if (file.empty() || (file == file_ && line == line_)) return *this;
  wrapIfWhole();
  file_ = std::move(file);
  line_ = line;
  return *this;
}

Error& Error::inObject(std::string object) & {
  wrapIfWhole();
  // The first object named at a level stays; later ones are ignored.
  if (!hasObject_) {
    object_ = std::move(object);
    hasObject_ = true;
  }
  return *this;
}

Error& Error::under(std::string outer) & {
  if (outer.empty()) return *this;
  wrapIfWhole();
  // Outer names go in front: under("a") then under("b") gives "b: a".
  field_ = field_.empty() ? std::move(outer) : std::move(outer) + ": " + field_;
  return *this;
}

std::string Error::text() const {
  std::string out;
  auto part = [&out](const std::string& p) {
    if (!out.empty()) out += ": ";
    out += p;
  };
  if (!file_.empty()) part(line_ > 0 ? file_ + " line " + std::to_string(line_) : file_);
  if (hasObject_) part("object '" + object_ + "'");
  if (!field_.empty()) part(field_);
  if (cause_) part(cause_->text());
  if (!what_.empty() || out.empty()) part(what_);
  return out;
}

}  // namespace rc
