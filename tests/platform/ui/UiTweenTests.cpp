/*
 * Runs canvas tweens of a position, a group's alpha and a material value to their halfway point
 * and past their end, then checks that destroying an object also removes its running tween.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/UiTweens.h"

namespace runemarch::test {

TEST_F(UiTest, CanvasTweensReachTheirEndsAndDieWithTheObject) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* img = MakeImage("Img", c, {100, 100});
    auto* image = img->GetComponent<ui::Image>();
    auto* group = c->AddComponent<ui::CanvasGroup>();
    ui::AnchorPos(*ui::RectOf(img), {300, -200}, 0.5f).SetEase(platform::tween::Ease::Linear);
    ui::Fade(*group, 0, 0.5f).SetEase(platform::tween::Ease::Linear);
    ui::MaterialFloat(*image, "_Dissolve", 1, 0.5f).SetEase(platform::tween::Ease::Linear);
    driver.Seconds(0.25);
    EXPECT_NEAR(ui::RectOf(img)->anchoredPosition().x, 150, 6);
    EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
    driver.Seconds(0.3);
    EXPECT_EQ(ui::RectOf(img)->anchoredPosition(), (Vec2{300, -200}));
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Dissolve"), 1);

    // The fade lasts a second, so an empty manager after three frames means the tween went with
    // its object and did not simply finish.
    ui::Fade(*image, 0, 1);
    engine.Destroy(img);
    driver.Frames(3);
    EXPECT_EQ(platform::tween::TweenManager::Of(engine)->ActiveCount(), 0u);
}

}  // namespace runemarch::test
