#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh folder under the system temp dir, removed with everything in it afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("rm_prefs_" + std::to_string(getpid()) + "_" + std::to_string(++n));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
