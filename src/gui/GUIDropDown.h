#pragma once
// A chooser that opens a list: the closed face shows the chosen line; a click
// opens the list below it. While open, the wheel scrolls the list, Up and
// Down move the highlight (Home and End jump), a click on a line or Enter
// picks, and Escape or a click elsewhere closes it without a change. A list
// longer than its visible rows scrolls and shows a scroll bar.

#include <string>
#include <vector>

#include "gui/GUIWidget.h"

namespace demogui {

class GUIDropDown : public GUIWidget {
public:
    GUIDropDown(GUIWindow* owner, const std::string& widgetName, std::vector<std::string> lines, int selected,
                int visibleRows);

    int getSelected() const { return selected; }
    const std::vector<std::string>& getLines() const { return lines; }
    bool isOpen() const { return open; }
    // Opens with the chosen line highlighted and in view; nothing when empty.
    void openList();
    void close() { open = false; }

    // A click on the closed face opens the list.
    void onLeftRelease() override;

    // The frame's input while the list is open; true when a line was picked
    // (the choice may be the one it already had).
    bool handleOpenInput();

    // The face; the open list is drawn by drawList, after every other widget.
    void draw() override;
    void drawList();

    // Geometry of the open list: rows of the face's height right below it.
    int visibleRows() const;
    int getFirstVisible() const { return firstVisible; }
    int getHighlight() const { return highlight; }
    // The line under a point of the open list, or -1.
    int lineAt(int px, int py) const;
    bool listContains(int px, int py) const;

private:
    void scrollTo(int first);
    void keepHighlightVisible();
    void moveHighlight(int line);

    std::vector<std::string> lines;
    int selected = 0;
    int rowsShown = 1;
    bool open = false;
    int firstVisible = 0;
    int highlight = 0;
};

}  // namespace demogui
