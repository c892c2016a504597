// What both systems' forms of the child process share: the checks before a
// start, and waiting for the child when the object goes.

#include "platform/ChildProcess.h"

namespace democore {

ChildProcess::~ChildProcess()
{
    wait();
    closeOutput();
}

bool ChildProcess::start(const std::vector<std::string>& args, std::string& error)
{
    if (started() || args.empty()) {
        error = args.empty() ? "no program given" : "already started";
        return false;
    }
    return launch(args, error);
}

}  // namespace democore
