#pragma once
// How a command tells the person at the terminal that something went wrong: one line on standard error,
// "<who>: <what and where>", "<who>: warning: <...>" for a problem the command carries on after (LogLevel::Info:
// a notice that is no problem, such as where a recording went). Every command
// prints its errors through here; what the game itself logs while it runs goes through rc::Log instead (quiet
// without -v, and into the session's log file in a window).
//
// `who` is the program and command ("ricochet replay"), or the program alone for what is not one command's.
// Any thread; one call is one whole line.
#include <string_view>

#include "platform/core/Error.h"
#include "platform/core/Log.h"

namespace rc::app {

void printError(std::string_view who, const Error& error, LogLevel level = LogLevel::Error);

}  // namespace rc::app
