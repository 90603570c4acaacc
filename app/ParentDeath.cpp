#include "app/ParentDeath.h"

#include <signal.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace rc::app {

void endWithParent(pid_t parent) {
#ifdef __linux__
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // The signal is only armed from now on: a parent already gone has left this child to another process.
  if (::getppid() != parent) ::_exit(1);
}

}  // namespace rc::app
