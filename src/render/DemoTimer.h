#pragma once
// The demo clock: integer milliseconds advanced by a tick counter and pulled
// to the music position whenever the two differ by more than 30 ms. The music
// is the master; the tick counter only interpolates between its reports.

#include <cstdint>

namespace democore {

class ClockSource;

class DemoTimer {
public:
    // The clock is not owned and must outlive the timer (or be replaced).
    explicit DemoTimer(ClockSource* clock = nullptr);

    // Switches the tick source (playback tick counter, virtual clock); the
    // next update measures from the new source's present tick.
    void setClock(ClockSource* clock);
    ClockSource* getClock() const { return clock; }

    // Time 0, unpaused, ticks measured from now.
    void restart();

    // Once per frame. Adds the ticks elapsed since the last update (unless
    // paused), then, when the time differs from the music position by more
    // than 30 ms and is not within the music's last 40 ms or past its end,
    // logs "audio out of sync! ..." and jumps to the music position. With no
    // music (length 0) the time runs on ticks alone.
    void update(int musicPosition, int musicLength);

    // Both clamp at 0.
    void seekBy(int ms);
    void seekTo(int ms);

    void setPaused(bool flag) { paused = flag; }
    bool isPaused() const { return paused; }
    int getTime() const { return time; }

private:
    std::uint32_t readTick();

    ClockSource* clock;
    bool paused = false;
    std::uint32_t startTick = 0;
    std::uint32_t lastTick = 0;
    std::int32_t time = 0;
};

}  // namespace democore
