#pragma once
// A fresh data directory and engine for the local services: the providers
// are made again for each engine, and their answers come with its frames.
#include "platform/application/AppSettings.h"
#include "platform/core/Engine.h"
#include "platform/store/DataDir.h"
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace furrow::test {

struct DataDirAt {
    explicit DataDirAt(const std::filesystem::path& p) { DataDir::Set(p); }
    ~DataDirAt() {
        DataDir::Set({});
        AppSettings::Reload();
    }
};

class ServicesRig : public ::testing::Test {
protected:
    TempFolder tmp{"services"};
    DataDirAt data{tmp / "data"};
    Engine engine;
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
    std::filesystem::path Services() const { return DataDir::Root() / "services"; }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
};

} // namespace furrow::test
