#pragma once
// Shared by the fuzz targets: the log is silenced (a parser's complaints are expected, and
// writing them would be most of the run's time).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/Log.h"

namespace runemarch::fuzz {

inline void QuietLog() {
    static const bool once = [] {
        platform::system::SetLogSink([](platform::system::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace runemarch::fuzz
