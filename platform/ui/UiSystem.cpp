/*
 * Fills the component registry with the toolkit's types and their field tables, then ties input
 * and layout to an engine. The constructor registers the types before it adds the layout handler,
 * and the destructor takes that handler back by its token, so the engine passed in must outlive
 * this object.
 */
#include "platform/ui/UiSystem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutFile.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch::platform::ui {

void RegisterUiComponents() {
    {
        // This table is filled by the free function DeclareRectFields, so it is built by hand here
        // instead of through RegisterUiType.
        auto table = std::make_shared<FieldTable>();
        Fields<RectTransform> f(*table);
        DeclareRectFields(f);
        engine::ComponentRegistry::Register<RectTransform>(table);
    }
    RegisterUiType<Canvas>();
    RegisterUiType<CanvasScaler>();
    RegisterUiType<CanvasGroup>();
    RegisterUiType<SafeArea>();
    RegisterUiType<Camera>();
    RegisterUiType<Image>();
    RegisterUiType<TouchTarget>();
    RegisterUiType<Label>();
    RegisterUiType<Button>();
    RegisterUiType<Slider>();
    RegisterUiType<LayoutElement>();
    RegisterUiType<HorizontalLayoutGroup>();
    RegisterUiType<VerticalLayoutGroup>();
    RegisterUiType<GridLayoutGroup>();
    RegisterUiType<ContentSizeFitter>();
    RegisterUiType<ScrollRect>();
    RegisterUiType<HorizontalPageScroll>();
    RegisterUiType<Mask>();
    RegisterUiType<InverseMask>();
    RegisterUiType<SortingGroup>();
    RegisterUiType<SpriteRenderer>();
    RegisterUiType<ParticleEmitter>();
    RegisterUiType<FrameAnimator>();
}

UiSystem::UiSystem(engine::Engine& engine, input::PointerSource* source) : engine_(engine), input_(engine, source) {
    RegisterUiComponents();
    // Another UiSystem on the same engine would add a second handler and run the pass twice per
    // layout phase.
    layoutToken_ = engine_.AddPhaseHandler(engine::Phase::Layout, [] { LayoutPass::RunAll(); });
}

UiSystem::~UiSystem() { engine_.RemovePhaseHandler(layoutToken_); }

}  // namespace runemarch::platform::ui
