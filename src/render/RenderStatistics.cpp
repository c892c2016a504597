// The five per-frame render counters.

#include "render/RenderStatistics.h"

namespace democore {

RenderStatistics& getRenderStatistics()
{
    static RenderStatistics statistics;
    return statistics;
}

void resetRenderStatistics()
{
    getRenderStatistics() = RenderStatistics();
}

}  // namespace democore
