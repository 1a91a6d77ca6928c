// A cloud copy's bytes as the game loads them from a picked snapshot: they
// read as a message or are refused, a read message passes the checks or is
// refused, and only a message that passes writes keys -- then only values
// in their ranges. A refused copy writes no key at all. A message written
// again reads back as the same message.
#include "FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "save/CloudSave.h"
#include "save/Level.h"
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

using namespace furrow;

namespace {

// The data directory of this run (a copy that changes a field removes its
// ground file there), gone when the run ends.
struct RunFolder {
    std::filesystem::path path;
    RunFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "furrow_fuzz_cloud_XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~RunFolder() {
        DataDir::Set({});
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

RunFolder& Folder() {
    static RunFolder f;
    return f;
}

void FirstRun() {
    KeyStore::ResetInMemory();
    Level::SetOwnedFarm(0, 1);
    Level::SetOwnedFarm(1, 1);
    Level::SetFarmStatus(1, 4);
    Level::SetSeedType(1, 0);
    for (int id : {0, 5, 7, 10, 13, 18, 20}) Level::SetOwnedVehicle(id, 1);
    Level::SetMoney(5000);
    KeyStore::Commit();  // in memory: the queue is dropped, the values stay
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    if (Folder().path.empty()) std::abort();
    DataDir::Set(Folder().path / "data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    FirstRun();
    const std::size_t keys = KeyStore::Count();

    CloudSaveMessageRead read = CloudSaveMessage::Deserialize(bytes);
    if (read) {
        if (!read.error.empty()) std::abort();
        // Written again it reads back as the same message, in no more bytes
        // (a length may have come in a longer form than the game writes).
        const std::vector<std::uint8_t> again = read.message->Serialize();
        if (again.size() > size) std::abort();
        CloudSaveMessageRead twice = CloudSaveMessage::Deserialize(again);
        if (!twice || !(*twice.message == *read.message)) std::abort();
    } else if (read.error.empty()) {
        std::abort();
    }

    CloudSave save;
    const bool passes = read && CloudSave::Check(*read.message, nullptr).has_value();
    const bool loaded = save.LoadCopy(bytes, "Fuzz");
    if (loaded != passes) std::abort();
    if (!loaded) {
        // Nothing written, nothing queued.
        if (KeyStore::PendingCount() != 0 || KeyStore::Count() != keys) std::abort();
        return 0;
    }
    if (Level::GetMoney() != 5000) std::abort();
    if (Level::GetTotalXP() < 0 || Level::GetFarmLevel() < 0 || Level::GetFarmLevel() > 2) std::abort();
    for (int i = 0; i < CloudSave::kFields; ++i) {
        const int status = Level::GetFarmStatus(i), seed = Level::GetSeedType(i);
        if (status < 0 || status > 4 || seed < -1 || seed > 3 || (status >= 2 && seed < 0)) std::abort();
    }
    for (int i = 0; i < CloudSave::kOwnedIds; ++i) {
        const int v = Level::GetOwnedVehicle(i), f = Level::GetOwnedFarm(i);
        if ((v != 0 && v != 1) || (f != 0 && f != 1)) std::abort();
    }
    return 0;
}
