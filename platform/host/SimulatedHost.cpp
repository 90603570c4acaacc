/*
 * Plays the phone's host activity for a game that runs without one, answering host calls as a JSON
 * config describes. The config reader turns each bad entry into a LoadError that names its place,
 * and parse hands that back as a Result. A call is checked, recorded and, where a configured
 * reply, a service answer or the video prompt applies, followed by a reply that waits in
 * scheduled_ until pump posts it to the inbox at its due time. Calls that end the app or clear its
 * data only raise flags. Before connect there is no engine, so times read 0 and pump needs the
 * inbox to deliver.
 */
#include "platform/host/SimulatedHost.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostConsole.h"
#include "platform/host/HostContract.h"
#include "platform/host/HostInbox.h"
#include "platform/render/Graphics.h"
#include "platform/store/SettingsStore.h"

namespace rc {

using nlohmann::json;

// Matches names exactly. Only Listed reaches the search at the end, and an empty list there
// implements nothing.
bool SimulatedHostConfig::implements(std::string_view method) const {
  switch (methodSet) {
    case HostMethodSet::Contract: return findHostMethod(method) != nullptr;
    case HostMethodSet::Any: return true;
    case HostMethodSet::Listed: break;
  }
  return std::find(methods.begin(), methods.end(), method) != methods.end();
}

// The counterpart of readMethods: the two fixed sets come out as quoted JSON texts and a list as a
// JSON array, so the result can stand as the value of "methods".
std::string SimulatedHostConfig::methodsJson() const {
  switch (methodSet) {
    case HostMethodSet::Contract: return "\"contract\"";
    case HostMethodSet::Any: return "\"all\"";
    case HostMethodSet::Listed: break;
  }
  return json(methods).dump();
}

std::vector<std::pair<std::string, std::string>> SimulatedHostConfig::defaultServices() {
  // What a publisher's phone build answers: a customer-service number, and both service buttons shown.
  return {{"SetEmail", "2865497131"}, {"SetMoreGame", "1"}, {"SetPolicy", "1"}};
}

// The pointer refers into services, so it holds only until that list changes; null means no
// service answer is configured.
const std::string* SimulatedHostConfig::serviceAnswer(std::string_view method) const {
  for (const auto& [m, value] : services)
    if (m == method) return &value;
  return nullptr;
}

// One reply to ShowVideo after one second, with object, method and value left as SimulatedReply
// sets them. read does not start from this, so a parsed config has only the replies it lists.
SimulatedHostConfig SimulatedHostConfig::defaults() {
  SimulatedHostConfig config;
  SimulatedReply video;
  video.on = "ShowVideo";
  video.after = 1.0;
  config.replies.push_back(video);
  return config;
}

namespace {

[[noreturn]] void fail(std::string_view source, const std::string& where, const std::string& what) {
  throw LoadError(Error(what).under(where).inFile(std::string(source)));
}

std::string text(const json& j, std::string_view source, const std::string& where) {
  if (!j.is_string()) fail(source, where, "expected a text, got " + std::string(j.type_name()));
  return j.get<std::string>();
}

// "methods": "contract", "all" or the list of names the host implements.
void readMethods(const json& value, std::string_view source, SimulatedHostConfig& config) {
  // Anything but a text becomes an empty string here, which matches neither set name and so falls
  // through to the array check or the error.
  const std::string set = value.is_string() ? value.get<std::string>() : std::string();
  if (set == "contract" || set == "all") {
    config.methodSet = set == "all" ? HostMethodSet::Any : HostMethodSet::Contract;
  } else if (value.is_array()) {
    config.methodSet = HostMethodSet::Listed;
    for (size_t i = 0; i < value.size(); ++i)
      config.methods.push_back(text(value[i], source, "\"methods\"[" + std::to_string(i) + "]"));
  } else {
    fail(source, "\"methods\"", "expected \"contract\", \"all\" or a list of names");
  }
}

// A reply that has no "on" is valid: connect schedules it by itself instead of a call doing so. An
// unknown key is an error, so a misspelt one cannot pass silently.
SimulatedReply readReply(const json& r, std::string_view source, const std::string& where) {
  if (!r.is_object()) fail(source, where, "expected an object");
  SimulatedReply reply;
  for (auto& [rk, rv] : r.items()) {
    std::string at = where + "." + rk;
    if (rk == "on") reply.on = text(rv, source, at);
    else if (rk == "object") reply.object = text(rv, source, at);
    else if (rk == "method") reply.method = text(rv, source, at);
    else if (rk == "value") reply.value = text(rv, source, at);
    else if (rk == "after") {
      // Zero is allowed and makes the reply due at once, so the next pump delivers it; a negative
      // delay is refused.
      if (!rv.is_number() || rv.get<double>() < 0) fail(source, at, "expected seconds (a number >= 0)");
      reply.after = rv.get<double>();
    } else {
      fail(source, at, "unknown key");
    }
  }
  return reply;
}

// "services": method → answer; a null answer takes back the default one.
void readServices(const json& value, std::string_view source, SimulatedHostConfig& config) {
  if (!value.is_object()) fail(source, "\"services\"", "expected an object of method: answer");
  for (auto& [method, answer] : value.items()) {
    std::string at = "\"services\"." + method;
    auto& list = config.services;
    // A named copy for the lambda: clang 14 cannot capture a structured binding.
    const std::string& name = method;
    // The old entry goes before the new one is added, which keeps one answer per method for
    // serviceAnswer to find. With {"SetPolicy": "0"} the existing SetPolicy pair is removed and
    // ("SetPolicy", "0") is appended; with null it is only removed.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; }), list.end());
    if (answer.is_null()) continue;
    list.emplace_back(method, text(answer, source, at));
  }
}

void readConsent(const json& value, std::string_view source, SimulatedHostConfig& config) {
  const std::string answer = value.is_string() ? value.get<std::string>() : std::string();
  if (answer == "ask") config.consent = ConsentAnswer::Ask;
  else if (answer == "accepted") config.consent = ConsentAnswer::Accepted;
  else if (answer == "refused") config.consent = ConsentAnswer::Refused;
  else fail(source, "\"consent\"", "expected \"accepted\", \"refused\" or \"ask\"");
}

// One top-level entry of the config.
void readEntry(const std::string& key, const json& value, std::string_view source, SimulatedHostConfig& config) {
  // Each key writes its own part of the config, so the order in which entries arrive does not
  // matter.
  if (key == "methods") {
    readMethods(value, source, config);
  } else if (key == "replies") {
    if (!value.is_array()) fail(source, "\"replies\"", "expected a list");
    for (size_t i = 0; i < value.size(); ++i)
      config.replies.push_back(readReply(value[i], source, "\"replies\"[" + std::to_string(i) + "]"));
  } else if (key == "services") {
    readServices(value, source, config);
  } else if (key == "consent") {
    readConsent(value, source, config);
  } else if (key == "clearData") {
    if (!value.is_boolean()) fail(source, "\"clearData\"", "expected true or false");
    config.clearData = value.get<bool>();
  } else if (key == "console" || key == "videoPrompt") {
    if (!value.is_boolean()) fail(source, "\"" + key + "\"", "expected true or false");
    (key == "console" ? config.console : config.videoPrompt) = value.get<bool>();
  } else {
    fail(source, "\"" + key + "\"", "unknown key");
  }
}

}  // namespace

Result<SimulatedHostConfig> SimulatedHostConfig::parse(std::string_view jsonText, std::string_view source) {
  return tryLoad([&] { return read(jsonText, source); });
}

SimulatedHostConfig SimulatedHostConfig::read(std::string_view jsonText, std::string_view source) {
  json root;
  try {
    // parse_error derives from json::exception, so its handler has to stand first, or the byte
    // position would be lost from the message.
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    fail(source, "byte " + std::to_string(e.byte), e.what());
  } catch (const json::exception& e) {
    // A number too large for a double (1e999) is refused by the parser with another kind of exception.
    fail(source, "a number", e.what());
  }
  if (!root.is_object()) fail(source, "top level", "expected an object");
  SimulatedHostConfig config;
  // Replies start empty and services do not: a config without "replies" schedules none, while
  // "services" edits the list that is already there.
  config.replies.clear();
  for (auto& [key, value] : root.items()) readEntry(key, value, source, config);
  return config;
}

Result<SimulatedHostConfig> SimulatedHostConfig::load(const std::string& path) {
  // The size limit applies while reading, before any parsing, and the path doubles as the source
  // named in parse errors.
  Result<std::string> text = tryLoad([&] { return readRegularFile(path, kMaxFileBytes); });
  if (!text) return std::move(text).error();
  return parse(*text, path);
}

SimulatedHost::SimulatedHost(SimulatedHostConfig config) : config_(std::move(config)) {
  // An unset consent counts as accepted. Refusal goes through answerConsent because it must also
  // request closing. Ask leaves consent_ empty, which holds the ads until the player answers; if
  // no console opens, nobody is asked and they stay held.
  switch (config_.consent.value_or(ConsentAnswer::Accepted)) {
    case ConsentAnswer::Accepted: consent_ = true; break;
    case ConsentAnswer::Refused: answerConsent(false); break;
    case ConsentAnswer::Ask: break;  // on the console, once it is open
  }
}

double SimulatedHost::now() const { return engine_ ? engine_->clock().realTime() : 0.0; }

void SimulatedHost::connect(Engine& engine, const std::shared_ptr<HostInbox>& inbox) {
  engine_ = &engine;
  inbox_ = inbox;
  // Unprompted replies count their delay from the moment of connection. They have no call behind
  // them, so "$1" to "$3" in them expand to empty texts.
  for (const SimulatedReply& reply : config_.replies)
    if (!reply.on) schedule(reply, {}, now());
}

// Each check runs only while the result is still good, so the first failure is the one reported.
// Failed calls are recorded too, but schedule nothing. A call held back for consent still returns
// success, since the game learns of it only by the missing reply.
HostResult SimulatedHost::call(std::string_view method, std::vector<std::string> args) {
  HostResult result = checkHostCall(method, args);
  if (result && !config_.implements(method))
    result = HostResult::fail(HostFailure::NoSuchMethod, "the simulated host does not implement " +
                                                             std::string(method) + " with " +
                                                             std::to_string(args.size()) + " text argument(s)");
  // The activity has each contract method with its own number of arguments only, as JNI looks them up.
  const HostMethodSpec* spec = findHostMethod(method);
  // A method outside the contract has no spec and skips this check; that can pass only when the
  // config lists the name or accepts all names.
  if (result && spec && args.size() != spec->arguments.size())
    result = HostResult::fail(HostFailure::NoSuchMethod, "the host's " + std::string(method) + " takes " +
                                                             std::to_string(spec->arguments.size()) +
                                                             " text argument(s), not " + std::to_string(args.size()));
  // Before the player accepted the privacy policy the ad network has not started: nothing shows, nothing answers.
  const bool held = result && spec && spec->ad && consent_ != true;
  HostConsole* shown = console();
  // The prompt replaces the timed reply: the player's answer on the console decides whether one
  // comes. Without a console, or with videoPrompt false, ShowVideo is answered like other methods.
  bool prompt = result && !held && method == "ShowVideo" && shown && config_.videoPrompt.value_or(true);
  if (prompt) {
    // The callback keeps a raw this, so it tests the weak token before touching the host. The
    // arguments are copied because the originals are moved into the call record below.
    std::weak_ptr<char> alive = alive_;
    std::vector<std::string> asked = args;
    shown->askVideo([this, alive, asked](bool watched) {
      // Declining schedules nothing. Watching passes true, so a reply comes even if the config has
      // none for ShowVideo.
      if (watched && !alive.expired()) scheduleRepliesTo("ShowVideo", asked, true);
    });
  } else if (result && !held) {
    scheduleRepliesTo(method, args, false);
  }
  // Both requests are only flagged here. The clearing waits for the next pump, so scene objects
  // are not destroyed in the middle of a host call.
  if (result && method == "VeltExit") closeRequested_ = true;
  if (result && method == "CleanPackageData" && config_.clearData) clearRequested_ = true;
  HostCall made{std::string(method), std::move(args), engine_ ? engine_->frameCount() : 0, now(), result};
  // The console line has to be built before made is moved into calls_.
  if (shown) showOnConsole(made, held);
  // Past the limit a call still gets its result and replies; it is only counted, and the warning
  // is logged once.
  if (calls_.size() < kMaxRecordedCalls) {
    calls_.push_back(std::move(made));
  } else {
    ++unrecordedCalls_;
    if (!recordFullLogged_)
      Log::warning("simulated host: " + std::to_string(kMaxRecordedCalls) + " calls recorded, its limit: '" +
                   made.method + "' and the calls after it are answered but not recorded");
    recordFullLogged_ = true;
  }
  return result;
}

void SimulatedHost::answerConsent(bool accepted) {
  // A refusal stores false, not empty: ads stay held, as call needs exactly true, and the question
  // is not asked again by openConsole.
  consent_ = accepted;
  if (!accepted) closeRequested_ = true;
  Log::info(accepted ? "host: the player accepted the privacy policy; the ad network starts"
                     : "host: the player refused the privacy policy; the app closes");
  if (console_) console_->addLine(accepted ? "privacy policy accepted: ads start" : "privacy policy refused: closing");
}

void SimulatedHost::askConsent() {
  if (!console_) return;
  // The same token check as for the video prompt: an answer that arrives after the host is gone is
  // ignored.
  std::weak_ptr<char> alive = alive_;
  console_->ask(
      "Privacy policy: accept it to start the ads?", "Accept", "Refuse",
      [this, alive](bool accepted) {
        if (!alive.expired()) answerConsent(accepted);
      },
      false);
}

void SimulatedHost::clearAccount(Engine& engine) {
  // Erasing comes first, so if it fails the pending replies, the scene and the consent are all
  // still as they were.
  auto* store = engine.service<SettingsStore>();
  if (!store || !store->erase()) {
    Log::error("host: the account's data could not be cleared; the game goes on with it");
    if (console_) console_->addLine("CleanPackageData: the data could not be cleared");
    return;
  }
  // On the phone the app's process ends with its data: nothing it had pending is sent, and the player starts
  // it again at the first scene, where a fresh install would ask for the privacy consent.
  scheduled_.clear();
  for (SceneObject* root : engine.roots(FindScope::All)) engine.destroy(*root);
  engine.loadScene(0);
  // Only a config that asks goes back to unanswered, which holds the ads again; a fixed answer
  // stays in force across the restart.
  if (config_.consent == ConsentAnswer::Ask) {
    consent_.reset();
    askConsent();
  }
  Log::info("host: the account's data is cleared; the game starts again at its first scene");
  if (console_) console_->addLine("CleanPackageData: data cleared, the game starts again");
}

void SimulatedHost::scheduleRepliesTo(std::string_view method, const std::vector<std::string>& args,
                                      bool answerIfNone) {
  // Every configured reply to the method is scheduled, so two entries for ShowVideo give two
  // replies. Any match also suppresses the fallback and the service answer.
  bool any = false;
  for (const SimulatedReply& reply : config_.replies)
    if (reply.on && *reply.on == method) {
      schedule(reply, args, now());
      any = true;
    }
  if (!any && answerIfNone) schedule(SimulatedReply{}, args, now());
  // A service query answers to the object and method it names, as the phone's host does.
  if (!any && args.size() == 3)
    if (const std::string* answer = config_.serviceAnswer(method)) {
      // Object and method keep SimulatedReply's own defaults. The answer passes through schedule's
      // expansion, so one that is exactly "$3" would become the third argument.
      SimulatedReply reply;
      reply.after = SimulatedHostConfig::kServiceAnswerAfter;
      reply.value = *answer;
      schedule(reply, args, now());
    }
}

// Graphics holds a plain pointer to the console, which dies with this host. It is reset only if it
// still points here, so a console installed by a replacement host stays in place.
SimulatedHost::~SimulatedHost() {
  // Replaced while the game runs, or at shutdown: the window stops drawing the console first.
  if (console_ && engine_)
    if (auto* graphics = engine_->service<Graphics>(); graphics && graphics->strip() == console_.get())
      graphics->setStrip(nullptr);
}

HostConsole* SimulatedHost::console() const { return console_.get(); }

// Needs an open console; callers check that. A call gives a line such as #12 ShowVideo("a", "b"),
// followed by the failure if there was one.
void SimulatedHost::showOnConsole(const HostCall& call, bool held) {
  std::string line = "#" + std::to_string(call.frame) + " " + call.method + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    std::string arg = call.args[i];
    if (arg.size() > 40) {
      // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to a
      // character's start. With 14 three-byte characters (42 bytes), byte 40 lies inside the
      // character that starts at 39, so 39 bytes, or 13 characters, are kept.
      size_t cut = 40;
      while (cut > 0 && (static_cast<unsigned char>(arg[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
      arg = arg.substr(0, cut) + "...";
    }
    line += (i ? ", \"" : "\"") + arg + "\"";
  }
  line += ")";
  if (!call.result) line += std::string("  -> ") + toString(call.result.failure);
  if (held) line += "  (no ads before the privacy consent)";
  console_->addLine(std::move(line));
}

void SimulatedHost::schedule(const SimulatedReply& reply, const std::vector<std::string>& args, double at) {
  auto expand = [&](const std::string& pattern) -> std::string {
    // Only a pattern that is wholly "$1", "$2" or "$3" is replaced; "$10" or "a$1" stays as
    // written. "$2" gives index 1, and an argument the call did not have gives an empty text.
    if (pattern.size() == 2 && pattern[0] == '$' && pattern[1] >= '1' && pattern[1] <= '3') {
      size_t i = static_cast<size_t>(pattern[1] - '1');
      return i < args.size() ? args[i] : std::string();
    }
    return pattern;
  };
  // The limit keeps replies that trigger further calls from growing the list without end. Each
  // dropped reply is counted, but only the first is logged.
  if (scheduled_.size() >= kMaxPendingReplies) {
    ++droppedReplies_;
    if (!repliesFullLogged_)
      Log::error("simulated host: " + std::to_string(kMaxPendingReplies) +
                 " replies waiting, its limit (a reply that " + "calls the host again?): the reply " +
                 expand(reply.object) + "." + expand(reply.method) + " and those after it are dropped");
    repliesFullLogged_ = true;
    return;
  }
  // Arguments are expanded now, so the entry does not depend on the call's data later. A call at
  // 12.5 with a delay of 1.0 is due at 13.5; order_ records the sequence for replies due at the
  // same time.
  scheduled_.push_back({at + reply.after, order_++, expand(reply.object), expand(reply.method), expand(reply.value)});
}

void SimulatedHost::openConsole(Engine& engine) {
  // Decided once, at the first pump, when an engine is at hand to say whether it is headless; an
  // explicit setting wins over that.
  if (consoleDecided_) return;
  consoleDecided_ = true;
  if (config_.console.value_or(!engine.headless())) {
    console_ = std::make_unique<HostConsole>();
    // Calls made before the console existed are listed first, so it shows them in the order they
    // came.
    for (const HostCall& c : calls_) showOnConsole(c, false);
    if (auto* graphics = engine.service<Graphics>()) graphics->setStrip(console_.get());
    // This tests whether there is an answer, not which: a stored refusal is not asked about again.
    if (!consent_ && !closeRequested_) askConsent();
  }
}

void SimulatedHost::pump(Engine& engine) {
  openConsole(engine);
  // The flag is taken down before the work, so one request clears once. Clearing precedes
  // delivery, so replies of the old session that are due in this very frame are not posted.
  if (std::exchange(clearRequested_, false)) clearAccount(engine);
  if (!inbox_ || scheduled_.empty()) return;
  double t = engine.clock().realTime();
  std::vector<Scheduled> due;
  // Entries still waiting move to the front and due ones to the back. At time 3.0, a reply due at
  // 3.0000000005 counts as due instead of slipping a frame.
  auto split = std::stable_partition(scheduled_.begin(), scheduled_.end(), [t](const Scheduled& s) {
    return s.due > t + 1e-9;  // frame times do not add up exactly
  });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(scheduled_.end()));
  // The tail has been moved from and must go; this also leaves scheduled_ settled before the first
  // post.
  scheduled_.erase(split, scheduled_.end());
  // One long frame can pass several due times: replies due at 1.2 and 1.0 are posted as 1.0, then
  // 1.2, and equal times keep the order in which they were scheduled.
  std::sort(due.begin(), due.end(),
            [](const Scheduled& a, const Scheduled& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Scheduled& s : due) {
    // The texts are read here first because post below takes them by move.
    if (console_) console_->addLine("<- " + s.object + "." + s.method + "(\"" + s.value + "\")");
    inbox_->post(std::move(s.object), std::move(s.method), std::move(s.value));
  }
}

}  // namespace rc

namespace rc {

// Returns copies in call order, failed calls included; calls beyond the recording limit do not
// appear.
std::vector<HostCall> SimulatedHost::callsOf(std::string_view method) const {
  std::vector<HostCall> out;
  for (const HostCall& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

}  // namespace rc
