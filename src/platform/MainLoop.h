#pragma once
// The program's frame loop. Natively the loop runs inside the call; in a
// browser the page must get control back after every frame, so the browser
// calls the frame once per display refresh and the call never returns.

#include <functional>

namespace democore {

// Calls frame() until it returns false, then finish(). Natively returns
// finish()'s value. In a browser it returns nothing: the page's
// `Module.onExit` gets finish()'s value as the program's exit status.
int runMainLoop(std::function<bool()> frame, std::function<int()> finish);

// Work for a system without threads (a browser), done on the frame loop's
// thread in small steps: after each frame the loop calls every task's step
// in turn for a few milliseconds. A step returns false when its task is
// done, which removes it. The id is for removing it earlier.
int addBetweenFramesTask(std::function<bool()> step);
void removeBetweenFramesTask(int id);
// Calls the tasks' steps until they are all done or the time is up (the
// loops call it after each frame).
void runBetweenFramesTasks(double milliseconds);
// What the loops give the tasks after each frame: a quarter of a frame at
// 60 frames per second.
inline constexpr double kBetweenFramesMilliseconds = 4.0;

}  // namespace democore
