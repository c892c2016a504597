// SyncManager: the named beats, trigger lists and events of the script.

#include "sync/SyncManager.h"
#include "base/ProcessWide.h"

#include "base/Log.h"

#include <cstdint>

namespace democore {

SyncManager& getSyncManager()
{
    return processWide<SyncManager>();
}

void SyncManager::clear()
{
    m_beats.clear();
    m_triggers.clear();
    m_events.clear();
    m_missingBeats.clear();
    m_missingTriggers.clear();
    m_missingEvents.clear();
}

void SyncManager::addBeat(const std::string& name, std::unique_ptr<Beat> beat)
{
    if (!beat) {
        return;
    }
    beat->reset();
    m_missingBeats.erase(name);
    m_beats[name] = std::move(beat);
}

void SyncManager::addTriggers(const std::string& name, std::unique_ptr<TriggerList> list)
{
    if (!list) {
        return;
    }
    m_missingTriggers.erase(name);
    m_triggers[name] = std::move(list);
}

void SyncManager::addEvent(const std::string& name, std::unique_ptr<Event> event)
{
    if (!event) {
        return;
    }
    m_missingEvents.erase(name);
    m_events[name] = std::move(event);
}

Beat* SyncManager::getBeat(const std::string& name)
{
    auto found = m_beats.find(name);
    if (found != m_beats.end()) {
        return found->second.get();
    }
    std::unique_ptr<Beat>& empty = m_missingBeats[name];
    if (!empty) {
        empty = std::make_unique<Beat>(name, 0.0f, 0);
    }
    return empty.get();
}

TriggerList* SyncManager::getTriggers(const std::string& name)
{
    auto found = m_triggers.find(name);
    if (found != m_triggers.end()) {
        return found->second.get();
    }
    std::unique_ptr<TriggerList>& empty = m_missingTriggers[name];
    if (!empty) {
        logLine("Cannot find triggers " + name + "!");
        empty = std::make_unique<TriggerList>(name);
    }
    return empty.get();
}

Event* SyncManager::getEvent(const std::string& name)
{
    auto found = m_events.find(name);
    if (found != m_events.end()) {
        return found->second.get();
    }
    std::unique_ptr<Event>& empty = m_missingEvents[name];
    // The slot is empty only on the first miss, which keeps the log to one line per name.
    if (!empty) {
        logLine("Cannot find event " + name + "!");
        // Starts at the latest possible moment and lasts long: never started.
        empty = std::make_unique<Event>(name, INT32_MAX, INT32_MAX);
    }
    return empty.get();
}

std::vector<Event*> SyncManager::getEvents() const
{
    std::vector<Event*> events;
    for (const auto& entry : m_events) {
        events.push_back(entry.second.get());
    }
    return events;
}

std::vector<TriggerList*> SyncManager::getTriggerLists() const
{
    std::vector<TriggerList*> lists;
    for (const auto& entry : m_triggers) {
        lists.push_back(entry.second.get());
    }
    return lists;
}

void SyncManager::updateBeats(int timeMs)
{
    for (auto& entry : m_beats) {
        entry.second->update(timeMs);
    }
    for (auto& entry : m_missingBeats) {
        entry.second->update(timeMs);
    }
}

void SyncManager::showBeatsAt(int timeMs)
{
    for (auto& entry : m_beats) {
        entry.second->show(timeMs);
    }
    for (auto& entry : m_missingBeats) {
        entry.second->show(timeMs);
    }
}

std::vector<Beat> SyncManager::saveBeats() const
{
    std::vector<Beat> saved;
    saved.reserve(m_beats.size());
    for (const auto& entry : m_beats)
        saved.push_back(*entry.second);
    return saved;
}

// Beats are matched by position, and the copy includes name and tempo, so the saved list must come
// from the same set of names. Assigning into the existing objects keeps pointers from getBeat
// valid.
void SyncManager::restoreBeats(const std::vector<Beat>& saved)
{
    if (saved.size() != m_beats.size())
        return;
    auto from = saved.begin();
    for (auto& entry : m_beats)
        *entry.second = *from++;
}

// This also clears the highest count. Otherwise a run restarted after beat 40 would raise no
// new-beat flag until beat 41.
void SyncManager::resetBeats()
{
    for (auto& entry : m_beats) {
        entry.second->reset();
    }
    for (auto& entry : m_missingBeats) {
        entry.second->reset();
    }
}

// Beat::update raises the flag but never lowers it, so without this call it would stay up in later
// steps.
void SyncManager::clearBeatFlags()
{
    for (auto& entry : m_beats) {
        entry.second->clearNewBeat();
    }
    for (auto& entry : m_missingBeats) {
        entry.second->clearNewBeat();
    }
}

}  // namespace democore
