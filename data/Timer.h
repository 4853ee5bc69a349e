#pragma once
// The remaining-time text of every countdown in the game.
#include <string>

#include "data/GameDate.h"

namespace runemarch {

class Timer {
public:
    // Below one hour "05m:09s"; up to 24 hours "03h:09m"; below 999 days "2d:05h"; else "Error".
    // The shown numbers are the span's components (a whole day shows 00h:00m), without sign.
    static std::string GetTimerString(TimeSpan span);
};

}  // namespace runemarch
