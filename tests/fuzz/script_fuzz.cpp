// Fuzz target: the script loader, reading script text from memory exactly as
// it reads data/script.txt, for both production types. The records it hands
// out are then used the way a frame uses them (beats stepped, trigger lists
// and events sampled), since their values come straight from the text.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/FileUtils.h"
#include "render/Image.h"
#include "render/MeshManager.h"
#include "render/TextureManager.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

namespace {

const int kSampleTimes[] = {-1000, 0, 1, 999, 60000, 2147480000};

void useSyncRecords()
{
    democore::SyncManager& sync = democore::getSyncManager();
    for (int time : kSampleTimes) {
        sync.updateBeats(time);
        for (democore::TriggerList* list : sync.getTriggerLists()) {
            list->getValue(time);
            list->getPowerValue(time);
            list->getStartedCount(time);
        }
        for (democore::Event* event : sync.getEvents()) {
            event->getValue(time);
            event->hasStarted(time);
            event->hasEnded(time);
        }
    }
    sync.clearBeatFlags();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    vellafuzz::resetLog();
    const std::string text = vellafuzz::asText(data, size);
    // The first byte picks the production type, so both sets of blocks are
    // explored; the loader sees the whole text either way.
    const democore::ProductionType type =
        (size > 0 && (data[0] & 1)) ? democore::ProductionType::PoetryDisk : democore::ProductionType::Demo;
    vellafuzz::FuzzContext context(type);
    democore::ScriptLoader loader;
    loader.parseText(text, context);
    useSyncRecords();

    // Records are stored per name and outlive the run, as in the program.
    // Over millions of inputs they would pile up: drop the materials and mesh
    // options, and the pixels of the render targets the previous input
    // declared and this one did not. A target declared again at its size
    // keeps its buffer, as on a script reload, instead of allocating and
    // clearing megabytes per input.
    democore::getMeshManager().clear();
    static std::set<std::string> previousTargets;
    std::set<std::string> targets;
    std::vector<std::string> words;
    for (const democore::ScriptLine& line : loader.getLines()) {
        words.clear();
        democore::splitWords(line.text, words);
        if (words.size() >= 2 && words[0] == "rendertarget") {
            targets.insert(words[1]);
        }
    }
    for (const std::string& name : previousTargets) {
        if (targets.count(name) == 0) {
            democore::getTextureManager().addImage(name, democore::Image());
        }
    }
    previousTargets.swap(targets);
    return 0;
}
