/*
 * Clears a defence item's buff if value or duration is 0.
 */
#include "data/ItemData.h"

namespace runemarch {

void ItemDefence::OnValidate() {
    if (buffMoves == 0) buffValue = 0;
    if (buffValue == 0) buffMoves = 0;
}

}  // namespace runemarch
