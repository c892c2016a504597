// Timeline strip of the developer GUI: entries, events and trigger lists on a
// scrolling time axis.

#include "gui/TimelineWindow.h"

#include <algorithm>
#include <cmath>

#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "render/DemoSystem.h"
#include "sync/SyncManager.h"
#include "sync/TimelineEntry.h"
#include "sync/TimelineView.h"

namespace demogui {

namespace {

// Row offsets count pixels down from the window's top edge. With bars 50 pixels tall, entries fill
// 30 to 80, events 120 to 170 and triggers 170 to 220, so the last two rows touch. The gap below
// the entries is used for their end times, which are placed at 90.
constexpr int kEntryRow = 30;
constexpr int kEventRow = 120;
constexpr int kTriggerRow = 170;
constexpr int kBarHeight = 50;

const GUIColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
const GUIColor kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const GUIColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const GUIColor kWave{0.45f, 0.6f, 0.85f, 0.55f};
const GUIColor kBeat{0.0f, 0.0f, 0.0f, 0.09f};
const GUIColor kLoop{0.0f, 0.6f, 0.0f, 1.0f};
const GUIColor kLoopSpan{0.0f, 0.8f, 0.0f, 0.12f};
// Beats closer than this many pixels would only grey the strip.
constexpr float kMinBeatSpacing = 3.0f;

// The edges are inclusive, so a bar that just touches column 0 or screenWidth is still drawn. A
// bar from -500 to 3000 covers the whole screen and passes too, because only a bar entirely beyond
// one side is skipped.
bool offScreen(int left, int right, int screenWidth)
{
    return left > screenWidth || right < 0;
}

}  // namespace

// The cast cuts towards zero, so times less than 100 ms to either side of now share the centre
// column. With a width of 1920 and now at 5000, time 7000 gives -20 and lands at 960 + 20 = 980.
// The divisor has to agree with kMsPerPixel, or the waveform would drift away from the bars.
int TimelineWindow::timeToX(int time, int now, int screenWidth)
{
    return screenWidth / 2 - static_cast<int>(static_cast<float>(time - now) / -100.0f);
}

void TimelineWindow::clearRowLabels()
{
    for (auto& spans : labelSpans)
        spans.clear();
}

void TimelineWindow::drawRowLabel(float x, float row, const std::string& text)
{
    const float right = x + textWidth(text);
    for (int line = 0; line < kLabelLines; ++line) {
        std::vector<std::pair<float, float>>& spans = labelSpans[line];
        // Two labels collide when less than 4 pixels separate them. After a label from 100 to 180,
        // one starting at 183 moves down a line, while one starting at 184 stays on the same line.
        const bool covers = std::any_of(spans.begin(), spans.end(), [&](const std::pair<float, float>& span) {
            return x < span.second + 4.0f && span.first < right + 4.0f;
        });
        if (covers)
            continue;
        // The span is recorded before drawing so that later labels in the row give way to this
        // one; the order of the calls decides who gets the upper lines.
        spans.emplace_back(x, right);
        drawText(x, row + 10.0f + static_cast<float>(line) * lineHeight(), text, kTextPlain);
        return;
    }
}

void TimelineWindow::drawWaveform(int now, int screenWidth)
{
    if (!waveform.isBuilt()) {
        const float* samples = nullptr;
        long long frames = 0;
        int sampleRate = 0;
        // Without samples the strip goes on without an outline, and the next draw asks again.
        if (!democore::getDemoSystem().getSongSamples(samples, frames, sampleRate))
            return;
        // The 2 is the channel count, so the samples must be interleaved stereo with frames
        // counting left and right pairs.
        waveform.build(samples, frames, 2, sampleRate, kMsPerPixel);
    }
    const float middle = static_cast<float>(y) + static_cast<float>(height) / 2.0f;
    const float reach = static_cast<float>(height) / 2.0f - 20.0f;
    setColor(kWave);
    const int centre = screenWidth / 2;
    for (int column = 0; column < screenWidth; ++column) {
        // This reverses timeToX for a column. At a width of 1920 and now at 5000, column 0 asks
        // for 5000 - 96000 = -91000, which lies before the song and yields 0, so no line is drawn.
        const float peak = waveform.peakAt(now + (column - centre) * kMsPerPixel);
        if (peak <= 0.0f)
            continue;
        const float px = static_cast<float>(column);
        drawLine(px, middle - peak * reach, px, middle + peak * reach);
    }
}

void TimelineWindow::drawBeatGrid(int now, int screenWidth)
{
    const float top = static_cast<float>(y) + 15.0f;
    const float bottom = static_cast<float>(y + height);
    const int first = now - screenWidth / 2 * kMsPerPixel;
    const int last = now + screenWidth / 2 * kMsPerPixel;
    setColor(kBeat);
    for (const auto& [name, beat] : democore::getSyncManager().getBeats()) {
        const float bpm = beat->getBpm();
        // Written as a negation so that a NaN tempo is skipped along with zero and negative ones,
        // before the division below.
        if (!(bpm > 0.0f))
            continue;
        const double interval = 60000.0 / static_cast<double>(bpm);
        // At 120 bpm beats are 500 ms or 5 pixels apart and are drawn; at 240 bpm they are 2.5
        // pixels apart and the whole beat is left out.
        if (interval / kMsPerPixel < kMinBeatSpacing)
            continue;
        // Starts at the first beat at or after the left edge, but not before time 0. Multiplying k
        // by the interval, instead of adding the interval up, keeps rounding errors from growing
        // along a long song.
        for (long long k = std::max(0LL, static_cast<long long>(std::ceil(first / interval))); k * interval <= last;
             ++k) {
            const float px = static_cast<float>(timeToX(static_cast<int>(k * interval), now, screenWidth));
            drawLine(px, top, px, bottom);
        }
    }
}

void TimelineWindow::drawLoop(int now, int screenWidth)
{
    if (!demo || !demo->hasLoop())
        return;
    const float top = static_cast<float>(y);
    const float bottom = static_cast<float>(y + height);
    const float start = static_cast<float>(timeToX(demo->getLoopStart(), now, screenWidth));
    const float end = static_cast<float>(timeToX(demo->getLoopEnd(), now, screenWidth));
    setColor(kLoopSpan);
    fillRect(start, top, end - start, bottom - top);
    setColor(kLoop);
    drawLine(start, top, start, bottom);
    drawLine(end, top, end, bottom);
    // Labels outside the span, so a short loop keeps both readable.
    drawText(start - 3.0f - textWidth("loop start"), top + 2.0f, "loop start", kLoop, kTextPlain);
    drawText(end + 3.0f, top + 2.0f, "loop end", kLoop, kTextPlain);
}

void TimelineWindow::draw()
{
    drawFrame();
    setGUILineWidth(1.0f);
    const int screenWidth = getGUIInput().screenWidth;
    // The time is read once and passed to every helper, so all layers of one frame share the same
    // axis even if the demo clock moves on while drawing.
    const int now = democore::getDemoSystem().getTime();
    const float top = static_cast<float>(y);
    const float bottom = static_cast<float>(y + height);
    const float centre = static_cast<float>(screenWidth / 2);
    const GUIColors& colors = getGUIColors();
    // The background layers come first so that the markers, bars and labels are drawn over them.
    drawWaveform(now, screenWidth);
    drawBeatGrid(now, screenWidth);
    drawLoop(now, screenWidth);

    setColor(kRed);
    drawLine(centre, top + 15.0f, centre, bottom);
    drawText(centre, top + 15.0f, std::to_string(now), kTextCenteredXBottom);

    // Markers have no off-screen test: a time outside the visible range simply gives an x beyond
    // the screen's edges.
    auto marker = [&](int time, const GUIColor& color, const std::string& label) {
        const float mx = static_cast<float>(timeToX(time, now, screenWidth));
        setColor(color);
        drawLine(mx, top, mx, bottom);
        drawText(mx, bottom - 30.0f, label, kTextPlain);
    };
    if (demo)
        marker(demo->getEndTime(), kRed, "demo end");
    marker(democore::getDemoSystem().getJumpTime(), kBlue, "jump time");

    if (demo) {
        const float row = top + kEntryRow;
        for (const democore::TimelineEntry* entry : demo->getEntriesByStart()) {
            const int left = timeToX(entry->start, now, screenWidth);
            const int right = timeToX(entry->end, now, screenWidth);
            // Skipping here saves the text work for entries far from now, and the test needs both
            // ends because a long entry can start and end outside the screen while crossing it.
            if (offScreen(left, right, screenWidth))
                continue;
            setColor(kBlack);
            drawRect(static_cast<float>(left), row, static_cast<float>(right - left), kBarHeight);
            drawText(static_cast<float>(left + 15), row + 10.0f, "effect: " + entry->sceneName, kTextPlain);
            drawText(static_cast<float>(left + 15), row + lineHeight() + 12.0f,
                     "[" + std::to_string(entry->start) + ", " + std::to_string(entry->end) + "]", kTextPlain);
            drawText(static_cast<float>(right), row + 60.0f, std::to_string(entry->end), kTextCenteredXTop);
        }
    }

    democore::SyncManager& sync = democore::getSyncManager();
    {
        const float row = top + kEventRow;
        clearRowLabels();
        for (const democore::Event* event : sync.getEvents()) {
            const int left = timeToX(event->getTime(), now, screenWidth);
            const int right = timeToX(event->getTime() + event->getLength(), now, screenWidth);
            if (offScreen(left, right, screenWidth))
                continue;
            setColor(kBlack);
            drawRect(static_cast<float>(left), row, static_cast<float>(right - left), kBarHeight);
            setColor(colors.guide);
            // The diagonal rises from the bottom left to the top right corner, showing progress
            // through the event from its start to its end.
            drawLine(static_cast<float>(left), row + kBarHeight, static_cast<float>(right), row);
            drawRowLabel(static_cast<float>(left + 15), row, "event: " + event->getName());
        }
    }
    {
        const float row = top + kTriggerRow;
        // Both rows share the same span lists. Without this second clearing, the event labels
        // would push trigger labels down or drop them although they sit in another row.
        clearRowLabels();
        for (const democore::TriggerList* list : sync.getTriggerLists()) {
            const std::vector<democore::Trigger>& triggers = list->getTriggers();
            // An empty list has no front or back to read, so it must be left before the lines
            // below.
            if (triggers.empty())
                continue;
            // Sorted by start: the first starts earliest, the last latest.
            const int earliest = triggers.front().time;
            const int latestEnd = triggers.back().time + triggers.back().length;
            const int left = timeToX(earliest, now, screenWidth);
            const int right = timeToX(latestEnd, now, screenWidth);
            if (offScreen(left, right, screenWidth))
                continue;
            setColor(kBlack);
            drawRect(static_cast<float>(left), row, static_cast<float>(right - left), kBarHeight);
            setColor(colors.guide);
            for (const democore::Trigger& trigger : triggers) {
                const float start = static_cast<float>(timeToX(trigger.time, now, screenWidth));
                const float end = static_cast<float>(timeToX(trigger.time + trigger.length, now, screenWidth));
                // A list can reach far beyond the screen while its bar is visible, so each trigger
                // is tested again on its own.
                if (end < 0.0f || start > static_cast<float>(screenWidth))
                    continue;
                drawLine(start, row, start, row + kBarHeight);
                drawLine(end, row, end, row + kBarHeight);
                drawLine(start, row + kBarHeight, end, row);
            }
            drawRowLabel(static_cast<float>(left + 15), row, "triggers: " + list->getName());
        }
    }
    drawWidgets();
}

}  // namespace demogui
