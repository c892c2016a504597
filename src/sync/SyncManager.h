#pragma once
// The process-wide owner of beats, trigger lists and events, looked up by name.
// A lookup never yields null: a name without a record gets a record that
// behaves as empty (a beat at 0 bpm, a list without triggers, an event that
// never starts), and a missing trigger list or event is logged once per name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sync/Beat.h"
#include "sync/Event.h"
#include "sync/TriggerList.h"

namespace democore {

class SyncManager {
public:
    // Empties beats, trigger lists and events (and forgets reported misses).
    void clear();

    // Store under the name, replacing a record of that name. addBeat also
    // resets the beat's running state.
    void addBeat(const std::string& name, std::unique_ptr<Beat> beat);
    void addTriggers(const std::string& name, std::unique_ptr<TriggerList> list);
    void addEvent(const std::string& name, std::unique_ptr<Event> event);

    // Never null (see above). getBeat logs nothing on a miss; getTriggers and
    // getEvent log "Cannot find triggers <name>!" / "Cannot find event <name>!"
    // the first time a name is missed.
    Beat* getBeat(const std::string& name);
    TriggerList* getTriggers(const std::string& name);
    Event* getEvent(const std::string& name);

    // All registered beats by name.
    const std::map<std::string, std::unique_ptr<Beat>>& getBeats() const { return m_beats; }

    // Whether an event of that name is registered; asks without logging.
    bool hasEvent(const std::string& name) const { return m_events.count(name) != 0; }

    // All registered events and trigger lists, in name order.
    std::vector<Event*> getEvents() const;
    std::vector<TriggerList*> getTriggerLists() const;

    // Before each update step: every beat takes the step's time, and a beat
    // reached since the last step raises its new-beat flag.
    void updateBeats(int timeMs);
    // After each update step: no beat reports a new beat any more, so a new
    // beat is seen by exactly one step.
    void clearBeatFlags();
    // Before drawing: counts and pulses at the frame's time, flags untouched.
    void showBeatsAt(int timeMs);
    // Every beat back to its state before the first step (the simulation
    // starting again from 0).
    void resetBeats();
    // The beats' running state in name order, and putting it back (a
    // simulation going back to a remembered moment); a saved state of a set
    // of another size is ignored.
    std::vector<Beat> saveBeats() const;
    void restoreBeats(const std::vector<Beat>& saved);

private:
    std::map<std::string, std::unique_ptr<Beat>> m_beats;
    std::map<std::string, std::unique_ptr<TriggerList>> m_triggers;
    std::map<std::string, std::unique_ptr<Event>> m_events;
    // Empty stand-ins handed out for names that have no record.
    std::map<std::string, std::unique_ptr<Beat>> m_missingBeats;
    std::map<std::string, std::unique_ptr<TriggerList>> m_missingTriggers;
    std::map<std::string, std::unique_ptr<Event>> m_missingEvents;
};

// The single SyncManager, created empty on first use.
SyncManager& getSyncManager();

}  // namespace democore
