/* Runs one program and reports its wall time and peak resident memory from a
 * process far smaller than the program. A child's peak as wait4 reports it
 * starts from the memory of the process that started it, so a benchmark
 * runner that spawned its tools directly would count its own pages in every
 * small tool's peak.
 *
 *   tarvix_bench_spawn PROGRAM [ARGUMENT...]
 *
 * Standard streams and the environment pass through; the last line on
 * standard error is "tarvix_bench_spawn: MICROSECONDS KIB STATUS". */

#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const long long us =
        (long long)(end.tv_sec - start.tv_sec) * 1000000 + (end.tv_nsec - start.tv_nsec) / 1000;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fprintf(stderr, "\ntarvix_bench_spawn: %lld %ld %d\n", us, usage.ru_maxrss, code);
    return 0;
}
