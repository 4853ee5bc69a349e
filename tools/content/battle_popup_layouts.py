#!/usr/bin/env python3
"""Writes the end-of-battle popups' layout files into assets/layouts/: the victory popup
(VictoryPopUp) with its loot cell (ResourceItemWinUI), the defeat popup (DefeatedPopUp) and the
revive popup (RevivePopUp). Edit this file, not the JSON, then run
`python3 tools/content/battle_popup_layouts.py`.

The controllers animate what these layouts leave hidden: the dimming and ribbon decorations at
alpha 0, the background and content panel at alpha 0 and not taking taps, the title off, the
swords off-screen, the penalty emblem at scale 0. Object names are looked up by tests:
"ContinueBTN", "FightBTN", "GiveUpBTN"."""
from campaign_layouts import (CREAM, GOLD, INK, anti_tap, button, image, label, node, rect, stretch,
                              text_button, write)

SORT_END = 1000      # above the battle's canvases and the card information popup
SORT_REVIVE = 1100   # above the defeat popup it replaces


def root(name, controller, children, order):
    comps = [{"type": "Canvas", "sortingOrder": order, "overrideSorting": True},
             {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
             controller]
    return {"name": name, "rect": stretch(), "components": comps, "children": children}


def group(alpha=0.0, taps=False):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": taps, "blocksRaycasts": taps}


def localized(key):
    return {"type": "LocalizedText", "LocalizationKey": key}


def particles(color, sprite="Particles/Star"):
    return {"type": "ParticleEmitter", "sprite": sprite, "startColor": color, "startSize": 0.22,
            "startSpeed": 3.2, "startLifetime": 1.6, "burstCount": 36, "rateOverTime": 6, "duration": 6,
            "looping": True, "playOnAwake": True, "sortingOrder": 5, "seed": 7}


def loot_row(R, at, size):
    row = f"{R}/Row"
    fit = {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}
    lay = {"type": "HorizontalLayoutGroup", "spacing": 18, "childAlignment": "MiddleCenter",
           "childControlWidth": False, "childControlHeight": False,
           "childForceExpandWidth": False, "childForceExpandHeight": False}
    scroll = node("Scroll", rect(pos=at, size=size),
                  [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
                   {"type": "ScrollRect", "content": f"{R}/Scroll/Row", "horizontal": False, "vertical": False,
                    "movementType": "Clamped"}],
                  [node("Row", rect(size=(size[0], size[1])), [lay, fit])])
    return scroll, f"{R}/Scroll", f"{R}/Scroll/Row"


def ribbon(R, banner, glow, title_key, title_color, extra=()):
    # The banner rises from the middle of the screen; its decorations fade in around it: the
    # banner's own dark silhouette as its shadow, a gold line through it and a soft glow.
    return node("Ribbon", rect(pos=(0, 0), size=(900, 240)), [], [
        node("Glow", rect(pos=(0, 40), size=(640, 640)), [image(glow, color="#FFFFFF90")]),
        *extra,
        node("RibbonLine", rect(pos=(0, -6), size=(1040, 26)), [image("Popups/Line", color="#FFFFFF00", sliced=True)]),
        node("RibbonShadow", rect(pos=(0, -20), size=(900, 225)), [image(banner, color="#00000000")]),
        node("Banner", rect(pos=(0, 0), size=(900, 225)), [image(banner)]),
        node("Title", rect(pos=(0, 6), size=(700, 130), pivot=(0.5, 0.5)),
             [label("", 96, title_color), localized(title_key)], active=False),
    ])


# ------------------------------------------------------------------ victory

def win_cell():
    R = "ResourceItemWinUI"
    return {"name": R, "rect": rect(size=(176, 236)),
            "components": [image("UI/Panel_Light", color="#FFFFFF", ray=True, sliced=True),
                           button(R, "ResourceItemWinUIController", "ShowInfo"),
                           {"type": "ResourceItemWinUIController", "mainRect": R, "resourceRect": f"{R}/Icon",
                            "resourceIcon": f"{R}/Icon", "amountText": f"{R}/Amount", "blockIcon": f"{R}/Block",
                            "ApperFx": f"{R}/Appear"}],
            "children": [
                node("Appear", rect(pos=(0, 24), size=(10, 10)),
                     [{"type": "ParticleEmitter", "sprite": "Particles/Spark", "startColor": "#FFE9A0",
                       "startSize": 0.16, "startSpeed": 2.4, "startLifetime": 0.6, "burstCount": 14,
                       "rateOverTime": 0, "duration": 0.6, "looping": False, "playOnAwake": True,
                       "sortingOrder": 6, "seed": 3}], active=False),
                node("Icon", rect(pos=(0, 24), size=(130, 130)), [image(preserve=True)]),
                node("Amount", rect(pos=(0, -84), size=(176, 56)), [label("x0", 40, "#FFFFFF00")]),
                node("Block", rect(pos=(58, 88), size=(56, 56)), [image("GameIcons/Lock", color="#E04040")],
                     active=False),
            ]}


def victory():
    R = "VictoryPopUp"
    P = f"{R}/Panel"
    scroll, scroll_path, row_path = loot_row(P, (0, -190), (900, 270))
    swords = [
        node("SwordLeft", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [-1300, 150],
                           "size": [340, 340], "rotation": [0, 0, 0]}, [image("Popups/Sword")]),
        node("SwordRight", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                            "pos": [1300, 150], "size": [340, 340], "rotation": [0, 0, 90]}, [image("Popups/Sword")]),
    ]
    rib = ribbon(R, "Popups/Ribbon_Victory", "Popups/Glow_Gold", "PopUps.VicroryText", "#FFF4D6", swords)
    rib["children"].append(node("Particles", rect(pos=(0, 40), size=(10, 10)), [particles("#FFE27A")], active=False))
    background = node("Background", stretch(), [group(), image(color="#0B1020E0", ray=True)], [
        node("Window", rect(pos=(0, -150), size=(960, 820)), [image("UI/Panel", sliced=True)], [
            node("Inner", stretch((24, 200, 24, 110)), [image("UI/Panel_Dark", sliced=True)]),
        ]),
    ])
    panel = node("Panel", stretch(), [group()], [
        node("Province", rect(pos=(0, 120), size=(820, 70)), [label("", 52, CREAM)]),
        node("Stage", rect(pos=(0, 60), size=(820, 60)), [label("", 44, GOLD)]),
        node("LootTitle", rect(pos=(0, -10), size=(820, 60)), [label("", 42, CREAM)]),
        scroll,
        text_button("ContinueBTN", rect(pos=(0, -455), size=(540, 140)), "UI/Button_Green", "<b>Continue</b>", R,
                    "VictoryPopUpController", "OnContinueButtonClick", "#FFFFFF", 58),
    ])
    panel["children"][-1]["children"][0]["components"].append(localized("PopUps.ContinueBTN"))
    children = [
        node("Fade", stretch(), [image(color="#00000000", ray=True)]),
        background, panel, rib, anti_tap(),
    ]
    ctl = {"type": "VictoryPopUpController", "antiTapPanel": f"{R}/AntiTapPanel", "ribbon": f"{R}/Ribbon",
           "fade": f"{R}/Fade", "background": f"{R}/Background", "panel": P,
           "ribbonShadow": f"{R}/Ribbon/RibbonShadow", "ribbonLine": f"{R}/Ribbon/RibbonLine",
           "swordRight": f"{R}/Ribbon/SwordRight", "swordLeft": f"{R}/Ribbon/SwordLeft",
           "swordRightPos": [40, 150, 0], "swordLeftPos": [-40, 150, 0],
           "vicroryText": f"{R}/Ribbon/Title", "provinceText": f"{P}/Province", "stageText": f"{P}/Stage",
           "lootText": f"{P}/LootTitle", "particlesFX": f"{R}/Ribbon/Particles", "scrollRect": scroll_path,
           "lootItemPrefab": "ResourceItemWinUI", "lootParentTransform": row_path}
    return root(R, ctl, children, SORT_END)


# ------------------------------------------------------------------ defeat

def defeat():
    R = "DefeatedPopUp"
    P = f"{R}/Panel"
    scroll, scroll_path, row_path = loot_row(P, (0, 40), (900, 280))
    penalty = node("Penalty", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                               "pos": [0, 190], "size": [230, 230], "scale": [0, 0, 1]}, [image("Popups/Penalty")])
    rib = ribbon(R, "Popups/Ribbon_Defeat", "Popups/Glow_Violet", "PopUps.Defeated.DefeatedText", "#F1E6FF", [penalty])
    rib["children"].append(node("Particles", rect(pos=(0, 40), size=(10, 10)),
                                [particles("#C69BFF", "Particles/Dust")], active=False))
    background = node("Background", stretch(), [group(), image(color="#0B0A18E6", ray=True)], [
        node("Window", rect(pos=(0, -90), size=(960, 1040)), [image("UI/Panel", sliced=True)], [
            node("Inner", stretch((24, 300, 24, 140)), [image("UI/Panel_Dark", sliced=True)]),
        ]),
    ])
    panel = node("Panel", stretch(), [group()], [
        node("HeroDown", rect(pos=(0, 320), size=(860, 80)), [label("", 54, "#FF8A80")]),
        node("LeaveNow", rect(pos=(0, 240), size=(860, 60)), [label("", 38, CREAM)]),
        scroll,
        node("ContinueFight", rect(pos=(0, -160), size=(860, 60)), [label("", 40, CREAM)]),
        node("Gems", rect(pos=(0, -240), size=(260, 80)), [image("UI/Counter", sliced=True)], [
            node("Icon", rect(pos=(-80, 0), size=(64, 64)), [image("ResourcesIcons/Gem")]),
            node("Text", rect(pos=(30, 0), size=(150, 70)), [label("0", 44, "#FFFFFF")]),
        ]),
        text_button("FightBTN", rect(pos=(0, -380), size=(620, 140)), "UI/Button_Green", "Fight", R,
                    "DefeatedPopUpController", "OnFightButtonClick", "#FFFFFF", 56),
        text_button("GiveUpBTN", rect(pos=(0, -530), size=(420, 110)), "UI/Button_Red", "Give up", R,
                    "DefeatedPopUpController", "OnGiveUpButtonClick", "#FFFFFF", 46),
    ])
    children = [
        node("Fade", stretch(), [image(color="#00000000", ray=True)]),
        background, panel, rib, anti_tap(),
    ]
    ctl = {"type": "DefeatedPopUpController", "antiTapPanel": f"{R}/AntiTapPanel", "ribbon": f"{R}/Ribbon",
           "fade": f"{R}/Fade", "background": f"{R}/Background", "panel": P,
           "ribbonShadow": f"{R}/Ribbon/RibbonShadow", "ribbonLine": f"{R}/Ribbon/RibbonLine",
           "Penalty": f"{R}/Ribbon/Penalty", "GiveUpBTN": f"{P}/GiveUpBTN", "gemText": f"{P}/Gems/Text",
           "defeatedText": f"{R}/Ribbon/Title", "heroDownText": f"{P}/HeroDown", "leaveNowText": f"{P}/LeaveNow",
           "continueFightText": f"{P}/ContinueFight", "giveUpBTNText": f"{P}/GiveUpBTN/Text",
           "fightBTNText": f"{P}/FightBTN/Text", "particlesFX": f"{R}/Ribbon/Particles",
           "scrollRect": scroll_path, "lootItemPrefab": "ResourceItemUI", "lootParentTransform": row_path}
    return root(R, ctl, children, SORT_END)


# ------------------------------------------------------------------ revive

def revive():
    R = "RevivePopUp"
    U = f"{R}/PopUp"

    def wing(name, x, angle):
        return node(name, {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.1],
                           "pos": [x, -60], "size": [300, 420], "rotation": [0, 0, angle]},
                    [image("Popups/Wing", color="#FFFFFF")])

    popup = node("PopUp", rect(size=(760, 760)), [group(1.0)], [
        node("Glow", stretch(), [group(1.0)], [node("Halo", rect(size=(1100, 1100)), [image("Popups/Glow_Gold")])]),
        wing("WingLeft", -120, 70),
        wing("WingRight", 120, -70),
        node("Cards", rect(pos=(0, -10), size=(330, 330)), [image("Popups/Cards")]),
        node("Ankh", rect(pos=(0, 10), size=(200, 200)), [image("Popups/Ankh")]),
    ])
    ctl = {"type": "RevivePopUpController", "fade": f"{R}/Fade", "canvasGroup": U, "canvasGroupFX": f"{U}/Glow",
           "transformPopUp": U, "wingLeft": f"{U}/WingLeft", "wingRight": f"{U}/WingRight",
           "cardsDissolve": f"{U}/Cards", "wingLeftDissolve": f"{U}/WingLeft", "wingRightDissolve": f"{U}/WingRight"}
    children = [node("Fade", stretch(), [image(color="#000000B0", ray=True)], active=False), popup]
    return root(R, ctl, children, SORT_REVIVE)


def main():
    write("ResourceItemWinUI", win_cell())
    write("VictoryPopUp", victory())
    write("DefeatedPopUp", defeat())
    write("RevivePopUp", revive())


if __name__ == "__main__":
    main()
