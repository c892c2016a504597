#pragma once
// Read-only strip that shows, around the current demo time (100 ms per
// pixel, now at the screen's centre), the timeline entries, the events and
// the trigger lists as bars, with the end time, the jump time and the loop,
// over the song's waveform and a grid of the script's beats.

#include <string>
#include <utility>
#include <vector>

#include "gui/GUIWindow.h"
#include "gui/Waveform.h"

namespace democore {
class TimelineView;
}

namespace demogui {

class TimelineWindow : public GUIWindow {
public:
    void init() override {}
    void draw() override;
    void setDemo(democore::TimelineView* shown) { demo = shown; }

    // Screen x of a time on the axis.
    static int timeToX(int time, int now, int screenWidth);

    // Text lines a bar row offers its labels.
    static constexpr int kLabelLines = 3;

    // Milliseconds per waveform bucket: one screen pixel of the axis.
    static constexpr int kMsPerPixel = 100;
    const Waveform& getWaveform() const { return waveform; }

private:
    // The song's outline behind the bars, built once when the song's samples
    // are all decoded.
    void drawWaveform(int now, int screenWidth);
    // A line at every beat of the script's beats; coinciding beats darken.
    void drawBeatGrid(int now, int screenWidth);
    // Loop start and end (when set) and the span between them.
    void drawLoop(int now, int screenWidth);

    // Draws a bar's label on the first text line of the row where it covers
    // no label drawn before in this row; with no room it is left out (the
    // bar stays), so labels of events close together never overprint.
    void drawRowLabel(float x, float row, const std::string& text);
    void clearRowLabels();

    democore::TimelineView* demo = nullptr;
    Waveform waveform;
    // Horizontal spans of the labels drawn on each text line of the current row.
    std::vector<std::pair<float, float>> labelSpans[kLabelLines];
};

}  // namespace demogui
