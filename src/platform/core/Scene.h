#pragma once
#include <memory>
#include <string>

namespace furrow {

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int handle = 0;
    std::string name;
    bool isLoaded = false;
};

// Progress of an asynchronous scene load; isDone turns true the frame the
// scene's objects exist.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace furrow
