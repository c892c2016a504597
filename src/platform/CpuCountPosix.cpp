// The processors of this process's affinity mask (sched_getaffinity), else
// those online.

#include "platform/CpuCount.h"

#include <sched.h>
#include <unistd.h>

namespace democore {

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace democore
