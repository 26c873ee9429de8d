#pragma once
// A throw-away resources root for tests: a fresh temp folder that Resources reads from while
// the object lives, with a helper to write asset files into it by resource path. Included by
// the game's asset tests too (as "engine/assets/TempAssetRoot.h" through the tests/ include path).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace testsupport {

class TempAssetRoot {
public:
    TempAssetRoot() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brisklane-assets-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "cannot make a temp folder";
        dir_ = tmpl;
        engine::Resources::setRoot(dir_);
    }
    ~TempAssetRoot() {
        engine::Resources::setRoot({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    // Writes <root>/<resourcePath>.json, making folders as needed; returns the file's path.
    std::filesystem::path write(std::string_view resourcePath, std::string_view text) const {
        std::filesystem::path file = dir_ / std::string(resourcePath);
        file += ".json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }
    void remove(std::string_view resourcePath) const {
        std::filesystem::path file = dir_ / std::string(resourcePath);
        file += ".json";
        std::filesystem::remove(file);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
