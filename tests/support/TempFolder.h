#pragma once
// A fresh folder of one test under the system's temporary folder (TMPDIR),
// made with a unique name and removed with everything in it when the object
// goes, however the test ends (an ASSERT returns early too).
//
//     furrow::test::TempFolder tmp("runner");
//     fs::path data = tmp / "data";
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace furrow::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& what = "test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / ("furrow_" + what + "_XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder " + tmpl);
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace furrow::test
