#pragma once
// How the engine, the game and the program report a failure: one Error (what failed and where), carried by
// one Result<T> (platform/core/Result.h: a value or an Error, the way std::expected carries its unexpected value).
//
//   Result<std::unique_ptr<FontFile>> font = FontFile::open(path);
//   if (!font) return Error(font.error()).under("font");  // pass it up, with the caller's context
//   use(**font);
//
// An Error names the place as far as the failing code knows it: the file (and line), the object path inside
// a scene or template file, the component field (or list item, or key) inside that object, and what went
// wrong. Each layer that catches it adds what it knows (inFile, inObject, under) and passes it on, so the line
// the player or the author finally reads says all of it:
//
//   assets/resources/Gun.json: Weapon.speed: expected a number
//   assets/level3.json: object 'Level/Barrel': Explosive.radius: item 2: expected a number
//
// Once an error names its file it is whole: a place added after that (a scene file whose field named a bad
// asset file) makes a new error around it, its cause, and the text reads outside in:
//
//   assets/level3.json: object 'Gun': Weapon.bullets: assets/resources/Ammo.json: Ammo.speed: expected a number
//
// Exceptions: inside the readers of files (the type registry's codecs, the scene and asset loaders, the
// project reader) a failure several calls deep is thrown as a LoadError carrying its Error, and each reader on
// the way adds its part; the loader's edge (tryLoad, or the engine's own load calls) turns it back into a
// Result or a log line. A LoadError thrown from a component's hook (Engine::loadAsset called in awake) is
// caught by the engine's one guard (HookGuard), which logs it and carries on: there the guard is the designed
// catcher. Nothing else throws to report a failure.
//
// Error is a value type: copy and move freely, on any thread.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace rc {

class Error {
public:
  Error() = default;
  explicit Error(std::string what) : what_(std::move(what)) {}

  // What went wrong, without the place ("expected a number", "the file is read-only").
  const std::string& what() const { return what_; }
  // The file (or resource, or stream) it concerns; empty when none.
  const std::string& file() const { return file_; }
  // The line in that file, counted from 1; 0 when not known.
  int line() const { return line_; }
  // The object's path inside a scene or template file ("Level/Barrel"; empty for the file's top level, whose
  // entries have no parent yet); hasObject() says whether the error concerns an object at all.
  const std::string& object() const { return object_; }
  bool hasObject() const { return hasObject_; }
  // The field inside that object or file, outermost first ("Explosive.radius: item 2"); empty when none.
  const std::string& field() const { return field_; }
  // The library's or the system's code for the failure (an SQLite result code, an errno); 0 when none.
  int code() const { return code_; }
  // The error inside this one (see above); null when this one is where it failed.
  const Error* cause() const { return cause_.get(); }
  // Where it failed first: the end of the cause chain.
  const Error& innermost() const { return cause_ ? cause_->innermost() : *this; }

  // The same error placed further out. Until the error names a file, inFile and inObject set the place when it
  // is not known yet (the innermost reader knew best) and under puts an outer field or step before the fields
  // already named; once it names a file, each of them wraps it first (inFile with that same file changes
  // nothing).
  Error& inFile(std::string file, int line = 0) &;
  Error& inObject(std::string object) &;
  Error& under(std::string outer) &;
  Error& withCode(int code) & {
    code_ = code;
    return *this;
  }
  // Rvalue forms, for `return Error("...").inFile(path);`.
  Error&& inFile(std::string file, int line = 0) && { return std::move(inFile(std::move(file), line)); }
  Error&& inObject(std::string object) && { return std::move(inObject(std::move(object))); }
  Error&& under(std::string outer) && { return std::move(under(std::move(outer))); }
  Error&& withCode(int code) && { return std::move(withCode(code)); }

  // The one line for people: "<file>[ line N]: object '<object>': <field>: <what>", leaving out the parts not
  // known.
  std::string text() const;

private:
  std::string what_;
  std::string file_;
  int line_ = 0;
  std::string object_;
  bool hasObject_ = false;
  std::string field_;
  int code_ = 0;
  std::shared_ptr<const Error> cause_;

  void wrapIfWhole();
};

// A failure thrown inside the file readers (see above); what() is the error's text.
class LoadError : public std::runtime_error {
public:
  explicit LoadError(const std::string& what) : LoadError(Error(what)) {}
  explicit LoadError(const char* what) : LoadError(Error(what)) {}
  explicit LoadError(Error error) : std::runtime_error(error.text()), error_(std::move(error)) {}
  const Error& error() const { return error_; }

private:
  Error error_;
};

}  // namespace rc
