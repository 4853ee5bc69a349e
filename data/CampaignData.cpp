/*
 * Scans a whole drop table for one level; an entry listing {3, 3} gives its name twice for 3.
 */
#include "data/CampaignData.h"

namespace runemarch {

std::vector<std::string> DropsOnLevel(const std::vector<DropInfo>& table, int32_t level) {
    std::vector<std::string> names;
    for (const DropInfo& entry : table)
        for (int32_t l : entry.DropsOutLevels())
            if (l == level) names.push_back(entry.ID());
    return names;
}

}  // namespace runemarch
