// PoetryDisk: start-up, the four screens with their cross-fades, the 10 ms
// step, key handling and the loader hooks. No OpenGL here: draw() hands over
// to PoetryDrawing.cpp.

#include "poemdisk/PoetryDisk.h"

#include <sstream>

#include "base/ClockSource.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "platform/KeyCodes.h"
#include "platform/Sound.h"
#include "poemdisk/KeyInput.h"
#include "poemdisk/PoetryDrawing.h"
#include "render/DemoSystem.h"
#include "script/ScriptLoader.h"

namespace poemdisk {

using democore::logLine;
namespace vk = democore::vk;

namespace {

// The platform's millisecond tick (the clock the audio output stamps its
// buffers with).
class TickClock : public democore::ClockSource {
public:
    std::uint32_t now() override
    {
        // The seconds go through 64 bits first because a double too large for 32 bits has no
        // defined direct conversion. The narrowing then wraps: 4294967300 ms becomes 4, and the
        // unsigned difference in update() still comes out right across the wrap.
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(democore::Sound::now() * 1000.0));
    }
};

// Keys from the window's tables; the wheel as the change of its running sum.
class WindowKeys : public KeyInput {
public:
    // Held by reference because handleDeveloperKeys() builds a new WindowKeys on each call; the
    // last sum has to outlive it.
    explicit WindowKeys(float& lastWheel) : lastWheel_(lastWheel) {}
    bool isHeld(int virtualKey) const override { return democore::getDemoSystem().isKeyHeld(virtualKey); }
    bool wasPressed(int virtualKey) const override { return democore::getDemoSystem().wasKeyPressed(virtualKey); }
    float wheelNotches() override
    {
        const democore::GLWindow* window = democore::getDemoSystem().getWindow();
        if (!window)
            return 0.0f;
        const float wheel = window->getWheel();
        // One notch is 120 units: a sum going from 120 to 360 gives 2 notches, and a finer wheel's
        // 30 units give 0.25.
        const float notches = (wheel - lastWheel_) / 120.0f;
        lastWheel_ = wheel;
        return notches;
    }

private:
    float& lastWheel_;
};

}  // namespace

// Full start-up. The script is parsed before the dialog, so its songs are already listed when song
// 0 is requested. Either early return leaves initialized unset, and the destructor then skips
// releasing the sound but still calls killWindow().
PoetryDisk::PoetryDisk(democore::ProductionType type, const std::string& path, const democore::ConfigPreset& preset,
                       bool capturing, democore::ClockSource* clockSource)
    : DemoContext(type), jukebox(std::make_unique<Jukebox>()), scriptPath(path), ownsWindow(true)
{
    // A clock passed in is only borrowed and must outlive the disk; the fallback is owned through
    // ownClock.
    if (clockSource) {
        clock = clockSource;
    } else {
        ownClock = std::make_unique<TickClock>();
        clock = ownClock.get();
    }
    logLine("initializing poem disk");
    parse();

    democore::DemoSystem& system = democore::getDemoSystem();
    democore::ConfigDialog::setPreset(preset);
    config = std::make_unique<democore::ConfigDialog>();
    config->setDeveloperMode(system.isDeveloperMode());
    if (!config->run()) {
        dialogCancelled = true;
        return;
    }
    if (!system.openWindowAndMusic(*config, !capturing))
        return;
    initialized = true;

    // Equal values mean that no change is pending.
    state = requestedState = STATE_TITLE;
    jukebox->init();
    democore::Sound::setSoundAllowed(system.isSoundEnabled());
    jukebox->requestSong(0);
}

// Start-up without dialog, window or audio output: the script is parsed and the title screen set,
// and time comes from the caller's clock.
PoetryDisk::PoetryDisk(democore::ProductionType type, const std::string& path, democore::ClockSource& clockSource)
    : DemoContext(type), jukebox(std::make_unique<Jukebox>()), scriptPath(path), clock(&clockSource)
{
    logLine("initializing poem disk");
    parse();
    state = requestedState = STATE_TITLE;
}

PoetryDisk::~PoetryDisk()
{
    logLine("poem disk quitting..");
    // currentPoem points into poems without owning, so it is cleared before they are destroyed.
    currentPoem = nullptr;
    poems.clear();
    // The song detaches from the output before the output closes.
    jukebox.reset();
    if (initialized)
        democore::getDemoSystem().releaseSound();
    // Only the full start-up opened (or tried to open) the window.
    if (ownsWindow)
        democore::getDemoSystem().killWindow();
}

void PoetryDisk::parse()
{
    if (scriptPath.empty())
        return;
    democore::ScriptLoader().parseScript(democore::resolvePathIgnoringCase(scriptPath), *this);
}

void PoetryDisk::addPoem(const PoemRecord& record)
{
    addPoem(Poem::fromRecord(record));
}

void PoetryDisk::addPoem(std::unique_ptr<Poem> poem)
{
    // The position in this list is the number selectPoem() takes. Growth of the list moves only
    // the owning pointers, so currentPoem stays valid.
    if (poem)
        poems.push_back(std::move(poem));
}

void PoetryDisk::addSongInfo(std::unique_ptr<SongInfo> songInfo)
{
    if (!songInfo)
        return;
    std::ostringstream identity;
    identity << static_cast<const void*>(songInfo.get());
    logLine("adding song info " + identity.str() + " " + songInfo->getTitle() + " to poetry disk");
    // The jukebox stores a copy; the record itself is freed on return.
    jukebox->addSong(*songInfo);
}

void PoetryDisk::requestState(int s)
{
    // While a change is pending further requests are dropped, so the first one wins and its fade
    // is not restarted.
    if (requestedState != state)
        return;
    requestedState = s;
    crossFadeTimer = 0;
}

void PoetryDisk::selectPoem(int k)
{
    // Kept even when out of range; reload() uses it to find the same poem again by position.
    lastSelected = k;
    if (k < 0 || k >= static_cast<int>(poems.size())) {
        currentPoem = nullptr;
        return;
    }
    currentPoem = poems[static_cast<size_t>(k)].get();
    logLine("switching to poem " + currentPoem->getTitle());
    requestState(STATE_POEM);
    currentPoem->getView().startZoomIn();
}

void PoetryDisk::reload()
{
    currentPoem = nullptr;
    poems.clear();
    // The script names its songs again; the playing song plays on.
    jukebox->clearSongs();
    parse();
    // The poems are new objects, so scroll and zoom start afresh. If the script now has fewer
    // poems, currentPoem stays null, which stepOnce() and handleKeys() allow for.
    if (lastSelected >= 0 && lastSelected < static_cast<int>(poems.size()))
        currentPoem = poems[static_cast<size_t>(lastSelected)].get();
}

void PoetryDisk::update()
{
    if (democore::Sound* sound = democore::Sound::instance())
        sound->watchOutput();
    const std::uint32_t now = clock->now();
    if (firstUpdate) {
        lastClock = now;
        firstUpdate = false;
    }
    // Unsigned subtraction survives the tick's wrap: from 4294967290 to 5 is 11 ms. The first
    // update measures 0.
    const int elapsed = static_cast<int>(static_cast<std::uint32_t>(now - lastClock));
    lastClock = now;

    timeInState += elapsed;
    stepAccumulator += elapsed;

    fadeIn = timeInState >= kCrossFadeMs ? 1.0f : static_cast<float>(timeInState) / kCrossFadeMs;
    // Read before the timer advances. A timer beyond kCrossFadeMs ends the change in the same
    // update, so the factor stays within 0 to 1.
    fadeOut = isChangePending() ? 1.0f - static_cast<float>(crossFadeTimer) / kCrossFadeMs : 1.0f;

    if (isChangePending()) {
        crossFadeTimer += elapsed;
        if (crossFadeTimer > kCrossFadeMs) {
            timeInState = 0;
            state = requestedState;
            // Dropped only now, so the poem can still be stepped and drawn while it fades out.
            if (state == STATE_INDEX)
                currentPoem = nullptr;
        }
    }

    // Exactly 10 ms is left waiting: 35 ms runs three steps and keeps 5, 30 ms runs two and keeps
    // 10.
    if (stepAccumulator > 10) {
        do {
            stepOnce();
            stepAccumulator -= 10;
        } while (stepAccumulator > 10);
    }
}

void PoetryDisk::stepOnce()
{
    if (state == STATE_TITLE) {
        // True on every later step as well; requestState() ignores the repeats during the fade.
        if (timeInState >= kTitleMs)
            requestState(STATE_INDEX);
    } else if (state == STATE_POEM) {
        if (currentPoem)
            currentPoem->getView().step(timeInState, fadeIn * fadeOut);
    }
}

void PoetryDisk::handleDeveloperKeys()
{
    WindowKeys keys(lastWheel);
    handleKeys(keys);
}

void PoetryDisk::handleKeys(KeyInput& keys)
{
    // Read every frame, so turns made on another screen are not saved up.
    const float notches = keys.wheelNotches();
    // Done before the switch below takes a view pointer, since a reload destroys all the poems.
    if (keys.wasPressed(vk::F1))
        reload();

    // The state still showing decides, so a poem can be scrolled during its fade-out, while new
    // screen requests are refused.
    switch (state) {
    case STATE_INDEX:
        if (keys.wasPressed(vk::Escape))
            running = false;
        // Keys 1 to 9 choose poems 0 to 8 and key 0 the tenth. A number without a poem leaves the
        // index on screen.
        if (keys.wasPressed(vk::Key0))
            selectPoem(9);
        for (int digit = 1; digit <= 9; ++digit)
            if (keys.wasPressed(vk::Key0 + digit))
                selectPoem(digit - 1);
        if (keys.wasPressed('C'))
            requestState(STATE_CREDITS);
        break;
    case STATE_POEM: {
        PoemView* view = currentPoem ? &currentPoem->getView() : nullptr;
        if (keys.wasPressed(vk::Escape)) {
            if (view)
                view->startZoomOut();
            requestState(STATE_INDEX);
        }
        if (view) {
            // scrollBy() counts from the present position, not the old target, so holding the key
            // does not pile up distance. Negative moves towards the end of the text.
            if (keys.isHeld(vk::Down))
                view->scrollBy(-0.5f);
            if (keys.isHeld(vk::Up))
                view->scrollBy(0.5f);
            // At 0.25 units a line, a page of 6 units is 24 lines.
            if (keys.wasPressed(vk::PageDown) || keys.wasPressed(vk::Space))
                view->scrollBy(-6.0f);
            if (keys.wasPressed(vk::PageUp) || keys.wasPressed(vk::Backspace))
                view->scrollBy(6.0f);
            if (notches != 0.0f)
                view->scrollBy(notches);
        }
        break;
    }
    case STATE_TITLE:
    case STATE_CREDITS:
        if (keys.wasPressed(vk::Escape))
            requestState(STATE_INDEX);
        break;
    default:
        break;
    }

    // Works on every screen: A requests song 0, Z song 25. Letters past the end of the list get
    // the last song through resolveIndex().
    for (int letter = vk::A; letter <= vk::Z; ++letter)
        if (keys.wasPressed(letter))
            jukebox->requestSong(letter - vk::A);
}

void PoetryDisk::draw()
{
    drawPoetryDisk(*this);
}

const std::vector<std::string>& PoetryDisk::titleLines()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::string> lines = {"plovik : saltmere", "lumivar"};
    return lines;
}

const std::vector<std::string>& PoetryDisk::creditLines()
{
    static const std::vector<std::string> lines = {
        "programming & poetry - tovan",
        "artwork - hopefully someone",
        "music   - hopefully someone",
        "audio engine - sdl2 audio with libsndfile decoding",
    };
    return lines;
}

}  // namespace poemdisk
