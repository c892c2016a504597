/*
 * Checks the timing sources that effects read: beats counted from a tempo, lists of fading
 * triggers, and events that ramp from 0 to 1. The first tests sample these classes directly at
 * chosen times in milliseconds. The SyncManager tests then go through lookup by name, where a
 * missing name yields an empty record instead of a null pointer. A beat carries state between
 * calls: an update raises its new-beat flag when the count passes the highest so far, and the flag
 * stays up until it is cleared. Those tests therefore depend on the order of update, clear and
 * reset.
 */
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

using namespace democore;
using scripttest::LogCapture;

TEST(Beat, CountAndPulseAtSampleTimes)
{
    // The count is the whole beats passed, and the pulse falls from 1 to 0 within a beat. At 120
    // bpm, 1250 ms are 2.5 beats: count 2, pulse 1 - 0.5 = 0.5. A tempo of 0 stays at count 0 and
    // pulse 1.
    struct Case {
        float bpm;
        int time;
        int count;
        float pulse;
    };
    const Case cases[] = {
        {120.0f, 1250, 2, 0.5f}, {60.0f, 999, 0, 0.001f},    {60.0f, 1000, 1, 1.0f},   {60.0f, 0, 0, 1.0f},
        {0.0f, 123456, 0, 1.0f}, {130.0f, 60000, 130, 1.0f}, {60.0f, -1500, -1, 1.5f},  // before zero the count
                                                                                        // truncates toward zero
    };
    for (const Case& c : cases) {
        Beat beat("b", c.bpm, 0);
        beat.update(c.time);
        EXPECT_EQ(beat.getBeatCount(), c.count) << c.bpm << " bpm at " << c.time;
        EXPECT_NEAR(beat.getPulse(), c.pulse, 1e-4f) << c.bpm << " bpm at " << c.time;
    }
}

TEST(Beat, NewBeatOnlyWhenCountPassesHighest)
{
    Beat beat("b", 60.0f, 0);
    beat.update(999);
    EXPECT_FALSE(beat.isNewBeat());
    beat.update(1000);
    EXPECT_TRUE(beat.isNewBeat());
    // The flag does not drop by itself. Without this call the check after 1500 would still see the
    // beat raised at 1000.
    beat.clearNewBeat();
    beat.update(1500);
    EXPECT_FALSE(beat.isNewBeat());

    // Seeking back and forth again raises nothing until the old highest is passed.
    beat.update(3100);
    beat.clearNewBeat();
    beat.update(500);
    EXPECT_EQ(beat.getBeatCount(), 0);
    beat.update(2500);
    EXPECT_FALSE(beat.isNewBeat());
    beat.update(4000);
    EXPECT_TRUE(beat.isNewBeat());
}

TEST(Beat, AbsurdTempoStaysDefined)
{
    // These tempos are close to the limits of float, so the beat count lies far outside the int
    // range. Converting such a float to int is undefined in C++, so the count has to be limited
    // first.
    for (float bpm : {3.0e38f, -3.0e38f}) {
        Beat beat("b", bpm, 0);
        beat.update(100000000);
        EXPECT_NE(beat.getBeatCount(), 0);
        EXPECT_TRUE(std::isfinite(beat.getPulse()));
    }
}

TEST(TriggerList, ValuesAndStartedCountsAtSampleTimes)
{
    TriggerList list("t");
    // Added out of order: the list sorts itself.
    list.add({1200, 500, 2.0f});
    list.add({1000, 500, 1.0f});
    struct Case {
        int time;
        float value;
        float power;
        int started;
    };
    const Case cases[] = {
        {999, 0.0f, 0.0f, 0},  {1000, 1.0f, 1.0f, 1}, {1250, 1.4f, 2.3f, 2},
        {1500, 0.4f, 0.8f, 2}, {1700, 0.0f, 0.0f, 2}, {100000, 0.0f, 0.0f, 2},
    };
    // A trigger starts at 1 and fades to 0 over its length, and overlapping ones add up. At 1250
    // the first is at 0.5 and the second at 0.9, together 1.4. The power value weighs them by
    // strength: 0.5 x 1 + 0.9 x 2 = 2.3.
    for (const Case& c : cases) {
        EXPECT_NEAR(list.getValue(c.time), c.value, 1e-6f) << c.time;
        EXPECT_NEAR(list.getPowerValue(c.time), c.power, 1e-6f) << c.time;
        EXPECT_EQ(list.getStartedCount(c.time), c.started) << c.time;
    }
    // The trigger added second comes back at index 0, as it is the earlier one.
    int time = -1, length = -1;
    list.getTrigger(0, time, length);
    EXPECT_EQ(time, 1000);
    EXPECT_EQ(length, 500);
}

TEST(TriggerList, MixedOrderSortsByTimeAndKeepsScriptOrderForEqualTimes)
{
    TriggerList list("t");
    const int times[] = {3000, 1000, 2000, 1000, 3000, 0};
    for (int i = 0; i < 6; ++i)
        list.add({times[i], 100 + i, 1.0f});
    const int expectedTimes[] = {0, 1000, 1000, 2000, 3000, 3000};
    const int expectedLengths[] = {105, 101, 103, 102, 100, 104};
    for (int i = 0; i < 6; ++i) {
        int time = -1, length = -1;
        list.getTrigger(i, time, length);
        EXPECT_EQ(time, expectedTimes[i]) << i;
        EXPECT_EQ(length, expectedLengths[i]) << i;
    }
}

TEST(TriggerList, ZeroLengthAndWrappingTriggersNeverContribute)
{
    TriggerList list("t");
    // Zero and negative lengths leave no span to fade over, so these two add nothing even at their
    // own start time.
    list.add({1000, 0, 1.0f});
    list.add({1000, -50, 1.0f});
    list.add({2147483000, 2000, 1.0f});  // its end lies beyond the int range
    EXPECT_EQ(list.getValue(1000), 0.0f);
    // The fade must be worked out from the time since the start, 1 - 500 / 2000 = 0.75, as the end
    // time does not fit in an int.
    EXPECT_NEAR(list.getValue(2147483000 + 500), 0.75f, 1e-6f);
    // Here the distance to the start is itself too large for an int. A wrapped difference could
    // look like a trigger that is running.
    EXPECT_EQ(list.getValue(-2147483000), 0.0f);
}

TEST(TriggerList, BadIndexLogsAndLeavesOutputs)
{
    TriggerList list("t");
    list.add({1000, 500, 1.0f});
    LogCapture log;
    // Recognisable values, so that a write to either output would show.
    int time = 7, length = 8;
    list.getTrigger(-1, time, length);
    list.getTrigger(1, time, length);
    EXPECT_EQ(time, 7);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "trying to get trigger that has the index -1",
                               "trying to get trigger 1 from the system that has only 1 triggers",
                           }));
}

TEST(Event, ValueAtSampleTimes)
{
    // The value grows linearly over the length: 1000 of 2000 ms gives 0.5. Both limits are
    // inclusive, so the event has started at 60000 and ended at 62000, and its value stays at 1
    // afterwards.
    const Event event("e", 60000, 2000);
    struct Case {
        int time;
        float value;
        bool started, ended;
    };
    const Case cases[] = {
        {59999, 0.0f, false, false}, {60000, 0.0f, true, false}, {61000, 0.5f, true, false},
        {62000, 1.0f, true, true},   {90000, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(event.getValue(c.time), c.value) << c.time;
        EXPECT_EQ(event.hasStarted(c.time), c.started) << c.time;
        EXPECT_EQ(event.hasEnded(c.time), c.ended) << c.time;
    }
    // With no length there is nothing to divide by, so the value steps from 0 to 1 at the start
    // time.
    const Event instant("i", 1000, 0);
    EXPECT_EQ(instant.getValue(999), 0.0f);
    EXPECT_EQ(instant.getValue(1000), 1.0f);
}

TEST(SyncManager, MissingNamesGiveEmptyRecordsAndLogOncePerName)
{
    SyncManager sync;
    LogCapture log;
    // The second round asks for the same names again; the log below must still hold one line for
    // each missing event and trigger list.
    for (int i = 0; i < 2; ++i) {
        Event* event = sync.getEvent("bauhausfadein");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getValue(1000000), 0.0f);
        // The empty event does not start even close to the largest int time, so code waiting for
        // it just keeps waiting.
        EXPECT_FALSE(event->hasStarted(2147483000));
        TriggerList* list = sync.getTriggers("globesync");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 0);
        Beat* beat = sync.getBeat("beathalf");
        ASSERT_NE(beat, nullptr);
    }
    // The empty beat goes through the update unharmed and rests at count 0 and pulse 1. Unlike the
    // other two kinds, a missing beat writes no log line.
    sync.updateBeats(5000);
    EXPECT_EQ(sync.getBeat("beathalf")->getBeatCount(), 0);
    EXPECT_EQ(sync.getBeat("beathalf")->getPulse(), 1.0f);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Cannot find event bauhausfadein!",
                               "Cannot find triggers globesync!",
                           }));
    // Missing stand-ins are not listed with the real records.
    EXPECT_TRUE(sync.getEvents().empty());
    EXPECT_TRUE(sync.getTriggerLists().empty());
}

TEST(SyncManager, AddReplacesAndResetsBeatsAndFlagsClearPerFrame)
{
    SyncManager sync;
    sync.addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 60.0f, 0));
    sync.updateBeats(3500);
    EXPECT_TRUE(sync.getBeat("basicbeat0")->isNewBeat());
    EXPECT_EQ(sync.getBeat("basicbeat0")->getBeatCount(), 3);
    // The flags last until this call, so code running between the update and the clear sees the
    // new beat.
    sync.clearBeatFlags();
    EXPECT_FALSE(sync.getBeat("basicbeat0")->isNewBeat());

    // A replacing beat starts from zero: the next update raises the flag again.
    sync.addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    EXPECT_EQ(sync.getBeat("basicbeat0")->getBeatCount(), 0);
    sync.updateBeats(3500);
    EXPECT_TRUE(sync.getBeat("basicbeat0")->isNewBeat());
    EXPECT_EQ(sync.getBeat("basicbeat0")->getBeatCount(), 7);

    sync.addEvent("b", std::make_unique<Event>("b", 0, 10));
    sync.addEvent("a", std::make_unique<Event>("a", 0, 20));
    sync.addEvent("a", std::make_unique<Event>("a", 0, 30));
    // The second "a" has replaced the first, which leaves two events. They come back ordered by
    // name and not by insertion, so "a" with length 30 is in front.
    const std::vector<Event*> events = sync.getEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->getLength(), 30);
    EXPECT_EQ(events[1]->getName(), "b");

    sync.clear();
    EXPECT_TRUE(sync.getEvents().empty());
    // The tempo of 0 shows that this is the empty beat for a missing name and not the one with 120
    // bpm added above.
    EXPECT_EQ(sync.getBeat("basicbeat0")->getBpm(), 0.0f);
}

// Drawing shows counts and pulses at the frame's time without taking a new
// beat away from the update step that reaches it; a reset starts over.
TEST(SyncManager, ShowingBeatsForDrawingLeavesNewBeatsToTheSteps)
{
    SyncManager sync;
    sync.addBeat("second", std::make_unique<Beat>("second", 60.0f, 0));
    sync.updateBeats(990);
    sync.clearBeatFlags();
    // Showing sets the count to 1 but leaves the highest count at 0, so the update at 1000 can
    // still report beat 1 as new.
    sync.showBeatsAt(1500);
    Beat* beat = sync.getBeat("second");
    EXPECT_EQ(beat->getBeatCount(), 1);
    EXPECT_FLOAT_EQ(beat->getPulse(), 0.5f);
    EXPECT_FALSE(beat->isNewBeat());
    sync.updateBeats(1000);
    EXPECT_TRUE(beat->isNewBeat());

    sync.clearBeatFlags();
    // Resets the beat in place, so the pointer fetched earlier stays usable. The highest count is
    // forgotten as well, and the same time 1000 raises the flag a second time.
    sync.resetBeats();
    EXPECT_EQ(beat->getBeatCount(), 0);
    sync.updateBeats(1000);
    EXPECT_TRUE(beat->isNewBeat());
}
