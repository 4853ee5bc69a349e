// The preferences file itself: whatever bytes are on disk when the game opens it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/prefs/SqlitePreferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runemarch::fuzz::QuietLog();
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const fs::path dir = fs::temp_directory_path() / ("rm-fuzz-prefs-" + std::to_string(::getpid()));
    std::error_code ec;
    // Clearing the folder first means nothing SQLite left beside the file for one input can affect
    // the next.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / "prefs.sqlite";
    {
        // The inner scope closes the stream, so the bytes are on disk before the database opens
        // them.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        // This scope closes the database before its folder is removed.
        runemarch::platform::prefs::SqlitePreferences p(file);
        (void)p.GetInt("Rank");
        (void)p.GetString("CardsProgress");
        p.SetInt("Rank", 2);
        p.SetString("Items", "Bomb|1");
        (void)p.Flush();
    }
    fs::remove_all(dir, ec);
    return 0;
}
