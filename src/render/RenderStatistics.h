#pragma once
// Per-frame render counters: the managers count, the frame loop resets them
// before drawing and the statistics window shows them.

namespace democore {

struct RenderStatistics {
    int meshesDrawn = 0;
    int meshesCulled = 0;  // nothing culls yet: always 0
    int shadersBound = 0;
    int texturesBound = 0;
    int materialsBound = 0;
};

// The process-wide counters.
RenderStatistics& getRenderStatistics();

// Sets all five counters to 0; called once per frame before drawing.
void resetRenderStatistics();

}  // namespace democore
