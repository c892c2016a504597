// On-screen debug lines: duplicates dropped except empty spacer lines, and
// the list is emptied every frame.

#include "core/DebugMessages.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(DebugMessages, DuplicatesDroppedSpacersKeptClearedPerFrame)
{
    DebugMessages messages;
    for (const char* text : {"a", "b", "a", "", ""})
        messages.addMessage(text);
    EXPECT_EQ(messages.getMessages(), (std::vector<std::string>{"a", "b", "", ""}));
    messages.clear();
    EXPECT_TRUE(messages.getMessages().empty());
    messages.addMessage("a");
    EXPECT_EQ(messages.getMessages(), (std::vector<std::string>{"a"}));
}
