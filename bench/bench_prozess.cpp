// Runs a program as a child process and prints its processor time (user and
// system, seconds) and its peak memory (kilobytes) on one line, then the
// child's exit code:
//   bench_prozess PROGRAMM [ARGUMENTE...]   ->   "0.412 161776 0"
// The child's output goes to /dev/null. A child started straight from a large
// process would report that process's peak memory as its own (the peak of
// the memory it replaced when it started the program), so the overview
// starts every measured program through this small one.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "Aufruf: bench_prozess PROGRAMM [ARGUMENTE...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int leer = open("/dev/null", O_WRONLY);
    if (leer >= 0) dup2(leer, STDOUT_FILENO);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage nutzung{};
  if (wait4(pid, &status, 0, &nutzung) != pid) return 1;
  const double sekunden = double(nutzung.ru_utime.tv_sec + nutzung.ru_stime.tv_sec) +
                          double(nutzung.ru_utime.tv_usec + nutzung.ru_stime.tv_usec) / 1e6;
  std::printf("%.3f %ld %d\n", sekunden, nutzung.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
