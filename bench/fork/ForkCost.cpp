// What a fork, the child's exit and the wait cost a process by the regions it maps: the program forks a child
// that ends at once, 2000 times, and prints the time of one round trip with its own regions, after opening
// every shared library named on its command line (`ldd build/default/ricochet | awk '/=>/{print $3}' | xargs
// build/default/bench/ricochet_fork_cost` gives it the game's). docs/performance.md, "Solver", uses it.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  int opened = 0;
  for (int i = 1; i < argc; ++i) {
    if (dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL)) ++opened;
    else std::fprintf(stderr, "ricochet_fork_cost: %s\n", dlerror());
  }
  int regions = 0;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) ++regions;
  constexpr int kRounds = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    if (pid < 0) {
      std::perror("ricochet_fork_cost: fork");
      return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d libraries opened, %d regions mapped: %.3f ms a fork, exit and wait\n", opened, regions, ms / kRounds);
  return 0;
}
