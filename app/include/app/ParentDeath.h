#pragma once
// For a forked worker of this program (a solver's world, a settings kill trial's writer): the worker ends when
// the process that forked it dies, even by SIGKILL, instead of running on as an orphan.
#include <sys/types.h>

namespace rc::app {

// Call first thing in the child, with the parent's pid taken before fork(). The kernel then kills the child
// when the parent dies (SIGKILL: nothing of the child is left running); a parent that died before this call
// (the race the kernel cannot cover) is seen at once and the child exits with status 1.
void endWithParent(pid_t parent);

}  // namespace rc::app
