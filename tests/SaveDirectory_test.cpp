// The folder for the user's saves: the data folder of the user's own copy,
// else the user's data directory.

#include "core/SaveDirectory.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(SaveDirectory, OwnWritableCopiesKeepSavesInTheirDataFolder)
{
    struct Case {
        const char* root;
        bool writable;
        const char* user;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ada/vella", true, "/home/ada/.local/share/vella", "data/"},
        {"/home/ada/vella", false, "/home/ada/.local/share/vella", "/home/ada/.local/share/vella/"},
        {"/usr/share/vella", true, "/root/.local/share/vella", "/root/.local/share/vella/"},  // root, installed
        {"/tmp/unpacked/usr/share/vella/", true, "/x/vella", "/x/vella/"},
        {"/usr/share/vella", false, "", "data/"},  // nowhere better: the failure is logged on saving
        {"/home/ada/share/vellamod", true, "/x/vella", "data/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseSaveDirectory(c.root, c.writable, c.user), c.expected) << c.root << " " << c.writable;
}
