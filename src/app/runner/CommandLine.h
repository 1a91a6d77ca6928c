#pragma once
#include "app/runner/GameHost.h"
#include <functional>

namespace furrow {

// The desktop app registers itself here; it returns the exit code, or -1
// when no window could be opened (the runner then plays the headless demo).
using DesktopMain = std::function<int(const HostOptions&)>;
bool RegisterDesktopMain(DesktopMain f);

int RunFromCommandLine(int argc, char** argv);
// The headless game: a scenario when one is given, else the short demo.
int RunHeadless(const HostOptions& options);

} // namespace furrow
