// Runs a command and prints what it cost: wall seconds, user and system CPU seconds, and its
// peak resident memory in kilobytes, on one line. Usage: benchrun COMMAND [ARGS...]
// The command's own output goes where benchrun's goes; the figures go to the file named by
// BENCHRUN_OUT (else to standard error).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchrun COMMAND [ARGS...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    const double sys = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    const char* outPath = std::getenv("BENCHRUN_OUT");
    std::FILE* out = outPath ? std::fopen(outPath, "w") : stderr;
    if (!out) return 1;
    std::fprintf(out, "%.6f %.6f %.6f %ld\n", wall, user, sys, usage.ru_maxrss);
    if (out != stderr) std::fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
