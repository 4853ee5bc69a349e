#pragma once
// The beats the victory and defeat popups share in their opening: the title's pop, the
// backdrop's cross-fade and the ribbon's drop. Each keeps its tweens in the popup's list (killed
// with the popup) and calls `next` when it ends, or at once when its object is missing.
#include <functional>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace runemarch {

struct EndPopUpBeats {
    using Tweens = std::vector<platform::tween::Tween>;
    using Next = std::function<void()>;

    // The title shown, fading in and scaling up with an elastic settle after 0.1 s.
    static void TitleIn(platform::ui::Label* title, Tweens& kept, Next next);
    // After 2 s the dim fades out and the backdrop group in, over 0.75 s.
    static void BackdropIn(platform::ui::Image* fade, platform::ui::CanvasGroup* background, Tweens& kept, Next next);
    // The ribbon drops to `y` with an elastic settle over 0.7 s.
    static void RibbonDown(platform::ui::RectTransform* ribbon, float y, Tweens& kept, Next next);
};

}  // namespace runemarch
