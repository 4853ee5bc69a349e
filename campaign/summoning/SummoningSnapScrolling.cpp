/*
 * Drives a card carousel by moving one content rectangle and restyling the cards around the
 * centre. Setup caches each card's parts in parallel vectors that share one index, lays the cards
 * out and starts a routine that waits for the centred picture. Each frame Update picks targetPan,
 * from the timer or from the nearest card, and eases the content towards it. LateUpdate then works
 * from the moved content: it highlights the target, scales and tints the cards and, in ring mode,
 * moves end cards round to the other side. Setup must run after the cards exist, and again
 * whenever they change.
 */
#include "campaign/summoning/SummoningSnapScrolling.h"

#include <algorithm>
#include <cmath>

#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "data/SpriteStorage.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::Time;

namespace {
float SmoothStep01(float u) {
    // The clamp makes a long frame land on the goal instead of passing it: at speed 8, a frame of
    // 0.125 s or more gives exactly 1.
    u = std::clamp(u, 0.0f, 1.0f);
    return 3 * u * u - 2 * u * u * u;
}
}  // namespace

float SummoningSnapScrolling::ContentX() const {
    const RectTransform* c = contentBoxRect.get();
    return c ? c->anchoredPosition().x : 0.0f;
}

void SummoningSnapScrolling::SetContentX(float x) {
    RectTransform* c = contentBoxRect.get();
    if (!c) return;
    contentVector = {x, c->anchoredPosition().y};
    c->SetAnchoredPosition(contentVector);
}

// Position along the content. ContentX() + CardX(i) is the card's offset from the viewport centre,
// so a card is centred when the content stands at -CardX(i). A bad index or a missing card reads
// as 0.
float SummoningSnapScrolling::CardX(int i) const {
    const RectTransform* r = i >= 0 && i < Count() ? contentBoxChildsRect[static_cast<size_t>(i)].get() : nullptr;
    return r ? r->anchoredPosition().x : 0.0f;
}

void SummoningSnapScrolling::Setup() {
    targetPan = -1;
    contentBoxChildsImage.clear();
    contentBoxChildsLightImage.clear();
    contentBoxChildsCanvas.clear();
    contentBoxChildsRect.clear();
    summoningCardData.clear();
    GameObject* content = contentBox.get();
    if (content) {
        // Every child adds one entry to each vector, null where a part is missing, so one index
        // means the same card in all of them.
        for (int i = 0; i < content->childCount(); ++i) {
            GameObject* card = content->GetChild(i);
            GameObject* glow = card->childCount() > 0 ? card->GetChild(0) : nullptr;
            GameObject* picture = card->childCount() > 1 ? card->GetChild(1) : nullptr;
            GameObject* overlay = card->childCount() > 2 ? card->GetChild(2) : nullptr;
            contentBoxChildsImage.emplace_back(picture ? picture->GetComponent<Image>() : nullptr);
            contentBoxChildsLightImage.emplace_back(glow ? glow->GetComponent<Image>() : nullptr);
            contentBoxChildsCanvas.emplace_back(overlay ? overlay->GetComponent<CanvasGroup>() : nullptr);
            contentBoxChildsRect.emplace_back(ui::RectOf(card));
            summoningCardData.emplace_back(card->GetComponent<SummoningCardData>());
        }
    }
    scalePan.assign(static_cast<size_t>(Count()), {1, 1});
    // firstID and lastID are the set-up indices of the leftmost and rightmost cards; they match
    // the ends of the vectors only until Ring moves a card.
    firstID = 0;
    lastID = Count() - 1;
    // With the default minCount of 4, three cards stay a plain row and four become a ring.
    isLoop = Count() > 0 && minCount <= static_cast<float>(Count());
    // Positions come first, because UpdateSize finds and centres the nearest card from them.
    UpdatePos();
    UpdateSize();
    // Stops the routine of an earlier Setup so that only one is polling.
    if (waitLoad) StopCoroutine(waitLoad);
    if (Count() > 0) waitLoad = StartCoroutine(WaitLoad());
    isSetup = true;
}

void SummoningSnapScrolling::UpdatePos() {
    float x = 0;
    float width = 0;
    for (int i = 0; i < Count(); ++i) {
        RectTransform* r = contentBoxChildsRect[static_cast<size_t>(i)].get();
        if (!r) continue;
        const float w = r->rect().width;
        // Between passes x is the right edge of the previous card. Three cards 200 wide with
        // spacing 30 get centres at 100, 330 and 560, and the content becomes 660 wide.
        x = i == 0 ? w / 2 : x + spacing + w / 2;
        r->SetAnchoredPosition({x, 0});
        x += w / 2;
        width = x;
    }
    if (RectTransform* c = contentBoxRect.get()) c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

int SummoningSnapScrolling::NearestCard() const {
    int best = -1;
    float bestDistance = 0;
    const float content = ContentX();
    for (int i = 0; i < Count(); ++i) {
        const float d = std::abs(content + CardX(i));
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Sets position and scale at once, without easing, so the carousel first appears already centred.
void SummoningSnapScrolling::UpdateSize() {
    const int centred = NearestCard();
    if (centred < 0) return;
    SetContentX(-CardX(centred));
    for (int i = 0; i < Count(); ++i) {
        const float d = std::abs(ContentX() + CardX(i));
        // Full size within scaleOffset of the centre, then shrinking with distance down to half.
        // With the default 260, a card 230 away stays at 1, one at 460 gets about 0.57, and from
        // 520 on it is 0.5. The test on d avoids dividing by zero for the centred card.
        const float t = d > 0 ? std::clamp(scaleOffset / d, 0.5f, 1.0f) : 1.0f;
        scalePan[static_cast<size_t>(i)] = {t, t};
        if (RectTransform* r = contentBoxChildsRect[static_cast<size_t>(i)].get()) r->SetLocalScale({t, t, 1});
    }
}

void SummoningSnapScrolling::Scrolling(bool scroll) {
    // Both the start and the end of a drag cancel an automatic advance, so Update goes back to
    // choosing the nearest card.
    isAutoScrolling = false;
    isScrolling = scroll;
    if (scroll)
        if (ui::ScrollRect* s = scrollRect.get()) s->inertia = true;
}

void SummoningSnapScrolling::Update() {
    const float dt = Time::deltaTime();
    // 1. Auto-advance, paused while the player drags or reads a card's information.
    if (cache || isScrolling) {
        timer = 0;
    } else {
        timer += dt;
        if (timer > kAutoAdvanceAfter && Count() > 0) {
            // Stays set until the next Scrolling call. Otherwise the block below would replace the
            // new target with the old card, which is still the nearest when the move begins.
            isAutoScrolling = true;
            // Restarting at 2 against a limit of 5 leaves 3 s between advances, while a drag
            // resets the timer to 0 and so earns the full 5 s.
            timer = kAutoAdvanceRestart;
            // Wraps from the last card to the first: with five cards, index 4 is followed by 0.
            targetPan = targetPan < 0 ? 0 : (targetPan + 1) % Count();
        }
    }
    if (!isSetup || Count() == 0) return;
    ui::ScrollRect* scroll = scrollRect.get();
    // 3. Following the player's finger or the scroll's own glide.
    if (!isAutoScrolling) {
        const float content = ContentX();
        // True once the leftmost card has reached the centre from one side or the rightmost from
        // the other. It uses firstID and lastID because the ring changes which cards stand at the
        // ends.
        const bool atEnd = content >= -CardX(firstID) || content <= -CardX(lastID);
        if (scroll) {
            if (atEnd) scroll->inertia = false;
            else if (isScrolling) scroll->inertia = true;
        }
        targetPan = NearestCard();
        const float speed = scroll ? std::abs(scroll->velocity().x) : 0.0f;
        // While the player drags, or the glide is still faster than stopVelocity, the scroll view
        // alone moves the content.
        if (isScrolling || speed > stopVelocity) return;
        if (scroll) {
            // The scroll view's own motion has to end here, or it would work against the position
            // written by the snap below.
            scroll->inertia = false;
            scroll->StopMovement();
        }
    }
    // 4. Snap the target card to the centre.
    const float goal = -CardX(targetPan);
    const float content = ContentX();
    // Covers a fraction of the remaining distance per frame, so the motion slows as it arrives. At
    // snapSpeed 8 and 1/60 s the fraction is about 0.049, which moves a card 230 away by roughly
    // 11.
    SetContentX(content + SmoothStep01(snapSpeed * dt) * (goal - content));
}

void SummoningSnapScrolling::LateUpdate() {
    if (!isSetup || Count() == 0) return;
    // Setup leaves the target at -1 until Update picks one; LightAnim and Ring index the vectors
    // with it unchecked, so it must be valid from here on.
    if (targetPan < 0 || targetPan >= Count()) targetPan = NearestCard();
    LightAnim(targetPan);
    const float dt = Time::deltaTime();
    const float s = SmoothStep01(scaleSpeed * dt);
    for (int i = 0; i < Count(); ++i) {
        const float d = std::abs(ContentX() + CardX(i));
        const float t = d > 0 ? std::clamp(scaleOffset / d, 0.5f, 1.0f) : 1.0f;
        auto& pan = scalePan[static_cast<size_t>(i)];
        // The scale eases towards its goal, whereas the tint below takes the distance value
        // directly and follows the movement without delay.
        pan.x += s * (t - pan.x);
        pan.y += s * (t - pan.y);
        if (RectTransform* r = contentBoxChildsRect[static_cast<size_t>(i)].get()) r->SetLocalScale({pan.x, pan.y, 1});
        if (Image* picture = contentBoxChildsImage[static_cast<size_t>(i)].get()) picture->color = {t, t, t, 1};
    }
    // Comes last because it changes card positions, which the loop above has just measured.
    if (isLoop) Ring();
}

// Keeps the target in the middle of the siblings by moving cards from one end to the other. The
// other cards keep their positions, so the centred card does not jump. With five cards and the
// target at sibling 3, the first card goes to the right end and the target becomes sibling 2, the
// middle.
void SummoningSnapScrolling::Ring() {
    const int n = Count();
    RectTransform* target = contentBoxChildsRect[static_cast<size_t>(targetPan)].get();
    if (!target) return;
    const int middle = n / 2;
    // Each move shifts the target one sibling towards the middle, so at most n moves are needed.
    for (int guard = 0; guard < n && target->gameObject()->GetSiblingIndex() != middle; ++guard) {
        if (target->gameObject()->GetSiblingIndex() > middle) {
            RectTransform* moved = contentBoxChildsRect[static_cast<size_t>(firstID)].get();
            RectTransform* last = contentBoxChildsRect[static_cast<size_t>(lastID)].get();
            if (!moved || !last) return;
            // One card width plus spacing from centre to centre, which matches the layout of
            // UpdatePos when the cards are equally wide.
            moved->SetAnchoredPosition({last->anchoredPosition().x + moved->rect().width + spacing, last->anchoredPosition().y});
            moved->gameObject()->SetAsLastSibling();
            // lastID must take the moved card's index before firstID steps on to the next one.
            lastID = firstID;
            firstID = (firstID + 1) % n;
        } else {
            RectTransform* moved = contentBoxChildsRect[static_cast<size_t>(lastID)].get();
            RectTransform* first = contentBoxChildsRect[static_cast<size_t>(firstID)].get();
            if (!moved || !first) return;
            moved->SetAnchoredPosition({first->anchoredPosition().x - moved->rect().width - spacing, first->anchoredPosition().y});
            moved->gameObject()->SetAsFirstSibling();
            firstID = lastID;
            // Adding n keeps the result from going negative: with five cards, index 0 steps back
            // to 4.
            lastID = (lastID - 1 + n) % n;
        }
    }
}

std::vector<int> SummoningSnapScrolling::SiblingOrder() const {
    std::vector<int> order(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) order[static_cast<size_t>(i)] = i;
    // Sorts set-up indices by current sibling position: after the first of five cards has moved to
    // the right end, the result is 1, 2, 3, 4, 0.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const RectTransform* ra = contentBoxChildsRect[static_cast<size_t>(a)].get();
        const RectTransform* rb = contentBoxChildsRect[static_cast<size_t>(b)].get();
        return (ra ? ra->gameObject()->GetSiblingIndex() : 0) < (rb ? rb->gameObject()->GetSiblingIndex() : 0);
    });
    return order;
}

// Called every frame. The first part runs only when the target changes and takes the highlight off
// the old card; the rest starts whichever fade the current card still lacks.
void SummoningSnapScrolling::LightAnim(int id) {
    const size_t i = static_cast<size_t>(id);
    if (id != lastImageID) {
        lastImageID = id;
        // Stopped before the old overlay fades out, because its completion callback would make
        // that overlay take input again.
        if (hideTween.IsActive()) hideTween.Kill();
        hideTween = {};
        if (CanvasGroup* previous = contentBoxChildsCanvasLast.get()) {
            previous->blocksRaycasts = false;
            ui::Fade(*previous, 0.0f, 0.25f).SetLink(previous->gameObject());
        }
        if (effectTween.IsActive()) effectTween.Kill();
        if (effectPulse.IsActive()) effectPulse.Kill();
        effectTween = {};
        effectPulse = {};
        if (Image* previous = contentBoxChildsLightImageLast.get())
            ui::Fade(*previous, 0.0f, 0.25f).SetLink(previous->gameObject());
        // Remembered so that the next change fades out exactly the parts lit for this card.
        contentBoxChildsCanvasLast = contentBoxChildsCanvas[i];
        contentBoxChildsLightImageLast = contentBoxChildsLightImage[i];
        // Reported before the load check, so the popup names the centred card even while its
        // picture is still pending.
        if (SummoningCardData* data = summoningCardData[i].get())
            if (SummoningInfoPopUpController* popUp = summoningInfoPop.get())
                popUp->SetCardInfo(data->Icon(), data->CardName(), data->Rarity());
    }
    if (!isLoad) return;
    if (!hideTween.IsActive())
        if (CanvasGroup* overlay = contentBoxChildsCanvas[i].get()) {
            Ref<CanvasGroup> o(overlay);
            hideTween = ui::Fade(*overlay, 1.0f, 0.35f).SetLink(overlay->gameObject()).OnComplete([o] {
                if (o) o->blocksRaycasts = true;
            });
        }
    // The pulse takes over when the fade-in ends, so both are checked; otherwise a second fade
    // would start over a running pulse.
    if (!effectTween.IsActive() && !effectPulse.IsActive())
        if (Image* glow = contentBoxChildsLightImage[i].get()) {
            // The callback may outlive the card or the carousel, so it captures Refs and tests
            // them before building the pulse.
            Ref<Image> g(glow);
            effectTween = ui::Fade(*glow, 1.0f, 0.35f).SetLink(glow->gameObject()).OnComplete([self = Ref<SummoningSnapScrolling>(this), g] {
                if (!g || !self) return;
                auto pulse = tw::Sequence::Create();
                pulse.AppendInterval(0.5f).Append(ui::Fade(*g, 0.6f, 1.0f)).Append(ui::Fade(*g, 1.0f, 1.0f)).SetLoops(-1);
                pulse.SetLink(g->gameObject());
                self->effectPulse = pulse;
            });
        }
}

// Looks every 0.1 s whether the centred card shows a sprite other than the card back, then sets
// isLoad, which lets LightAnim start the highlight. The centred card is chosen anew on each pass,
// since the player may scroll while pictures load.
platform::engine::Routine SummoningSnapScrolling::WaitLoad() {
    while (true) {
        const int centred = targetPan >= 0 && targetPan < Count() ? targetPan : NearestCard();
        Image* picture = centred >= 0 ? contentBoxChildsImage[static_cast<size_t>(centred)].get() : nullptr;
        if (picture && picture->sprite && picture->sprite != SpriteStorage::CardBackSprite()) {
            isLoad = true;
            break;
        }
        co_await platform::engine::WaitForSeconds(0.1f);
    }
    // Clears the handle so that Setup and OnDestroy do not try to stop a routine that has
    // finished.
    waitLoad = {};
}

void SummoningSnapScrolling::OnDestroy() {
    if (hideTween.IsActive()) hideTween.Kill();
    if (effectTween.IsActive()) effectTween.Kill();
    if (effectPulse.IsActive()) effectPulse.Kill();
    // The routine may still be waiting for a picture, and it reads this object's members each time
    // it resumes.
    if (waitLoad) StopCoroutine(waitLoad);
}

void SummoningSnapScrolling::DeclareFields(ui::Fields<SummoningSnapScrolling>& f) {
    using S = SummoningSnapScrolling;
    // The speeds, distances and minCount are bound by name, so a template can replace the header's
    // defaults; the two drag handlers both lead to Scrolling.
    f.Add("summoningInfoPop", &S::summoningInfoPop)
        .Add("scrollRect", &S::scrollRect)
        .Add("contentBox", &S::contentBox)
        .Add("contentBoxRect", &S::contentBoxRect)
        .Add("snapSpeed", &S::snapSpeed)
        .Add("scaleSpeed", &S::scaleSpeed)
        .Add("scaleOffset", &S::scaleOffset)
        .Add("stopVelocity", &S::stopVelocity)
        .Add("spacing", &S::spacing)
        .Add("minCount", &S::minCount)
        .Method("OnBeginDrag", &S::OnBeginDrag)
        .Method("OnEndDrag", &S::OnEndDrag);
}

}  // namespace runemarch
