// Scenario files as the headless runner reads them: any text parses or is a
// malformed line with its number -- never an abort. Every command the game
// registers (press, teleport, tilt, ...) checks its words here too.
#include "FuzzTarget.h"
#include "app/runner/Scenario.h"
#include "platform/core/Log.h"
#include <cstdlib>
#include <string>

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scenario s;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool ok = s.Parse(text, "fuzz.txt", 1.0f / 60.0f, &error);
    // A refused scenario says where; a read one holds only lines it can run.
    if (!ok && error.rfind("fuzz.txt:", 0) != 0) std::abort();
    for (const ScenarioLine& l : s.lines())
        if (l.frames < 0) std::abort();
    return 0;
}
