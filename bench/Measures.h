#pragma once
// The clocks and the memory figure every benchmark reads: CPU time rather than
// wall-clock time, as the machine is shared with other work and every
// preemption would add to a longer run.

#include <sys/resource.h>

// CPU time of the calling thread, in milliseconds.
double threadCpuMilliseconds();
// CPU time, user and system, of this process (RUSAGE_SELF, all its threads) or
// of its finished children (RUSAGE_CHILDREN), in milliseconds.
double cpuMilliseconds(int who = RUSAGE_SELF);
// The peak resident memory of this process so far, in megabytes.
double peakMegabytes();
