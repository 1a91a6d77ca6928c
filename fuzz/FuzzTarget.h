#pragma once
// The entry points every fuzz target defines, as libFuzzer calls them. The
// same target links either with libFuzzer (the fuzz preset, clang) or with
// our standalone mutation driver (StandaloneDriver.cpp, any compiler).
#include <cstddef>
#include <cstdint>

extern "C" {
// One input; returns 0 (libFuzzer reserves other values).
int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Once before the first input (optional in a target; the driver calls it
// when it is there).
int LLVMFuzzerInitialize(int* argc, char*** argv);
}
