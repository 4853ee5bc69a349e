/*
 * Defines the storage behind the three shared hooks, which start out empty and are emptied
 * together by Reset.
 */
#include "data/DataHooks.h"

namespace runemarch {

std::function<std::string(const std::string&)> DataHooks::localize;
std::function<void()> DataHooks::loadAll;
std::function<void()> DataHooks::openSpriteBundle;

void DataHooks::Reset() {
    localize = nullptr;
    loadAll = nullptr;
    openSpriteBundle = nullptr;
}

}  // namespace runemarch
