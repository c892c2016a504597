#pragma once
// A production that runs nothing: every run-time hook does nothing and the
// loader hooks ignore their records. Tools, tests and benchmarks that only
// read scripts, or that need a frame with empty content, derive from it and
// override the hooks they watch.

#include "script/DemoContext.h"

namespace democore {

class InertContext : public DemoContext {
public:
    explicit InertContext(ProductionType type = ProductionType::Demo) : DemoContext(type) {}

    void handleDeveloperKeys() override;
    bool isInitialized() override;
    bool isRunning() override;
    void initScenes() override;
    void start() override;
    void stop() override;
    void update() override;
    void draw() override;
};

}  // namespace democore
