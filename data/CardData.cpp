/*
 * Zeroes the numbers that the chosen attack pattern or card type rules out.
 */
#include "data/CardData.h"

namespace runemarch {

void CardData::OnValidate() {
    if (attackPattern != GameSetting::AttackPattern::Random) attackTargetCount = 0;
    if (cardType == GameSetting::CardTypes::Hero) maxResurrectionCount = 0;
}

}  // namespace runemarch
