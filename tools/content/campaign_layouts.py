#!/usr/bin/env python3
"""Writes the campaign screens' layout files into assets/layouts/: the map (MapPopUp), its level
button and path dot, the level information popup (DungeonInfoPopup) with its card tiles and item
cells, and the loot preview (LootPopUp) with its tile. Edit this file, not the JSON, then run
`python3 tools/content/campaign_layouts.py`.

Object names that other code looks up are fixed: "EpisodeController/Levels" (one child per level,
in level order, each with its six looks as children 0..5) and "PlayBTN"."""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "layouts")

INK = "#2A1C0C"
CREAM = "#F4E7C8"
GOLD = "#F2C95A"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "pos": list(pos),
            "size": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    # left, bottom, right, top insets
    l, b, r, t = inset
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [(l - r) / 2, (b - t) / 2],
            "size": [-(l + r), -(b + t)]}


def node(name, r, components=(), children=(), active=None):
    n = {"name": name, "rect": r, "components": list(components)}
    if children:
        n["children"] = list(children)
    if active is not None:
        n["active"] = active
    return n


def image(sprite=None, color="#FFFFFF", ray=False, sliced=False, preserve=False):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if preserve:
        c["preserveAspect"] = True
    return c


def label(text, size, color=CREAM, align="Center", wrap=False):
    return {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "enableWordWrapping": wrap}


def button(target, component, method, arg=None):
    call = {"target": target, "component": component, "method": method}
    if arg is not None:
        call["arg"] = arg
    return {"type": "Button", "onClick": [call]}


def touch():
    return {"type": "TouchTarget", "color": "#00000000", "raycastTarget": True}


def text_button(name, r, sprite, text, target, component, method, text_color=INK, size=52, children=()):
    return node(name, r, [image(sprite, ray=True, sliced=True), button(target, component, method)],
                [node("Text", stretch((20, 10, 20, 10)), [label(text, size, text_color)])] + list(children))


def canvas_root(name, controller, children, group=False):
    comps = [{"type": "Canvas", "sortingOrder": 150, "overrideSorting": True},
             {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}]
    if group:
        comps.append({"type": "CanvasGroup"})
    comps.append(controller)
    return {"name": name, "rect": stretch(), "components": comps, "children": children}


def anti_tap():
    return node("AntiTapPanel", stretch(), [touch()])


def top_bar():
    # The screen's own top bar: stamina (the screens show it), coins and gems.
    return {"template": "TopBar", "name": "TopBar",
            "overrides": [{"path": "CoinBar", "active": True}, {"path": "GemBar", "active": True}]}


def write(name, doc):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ------------------------------------------------------------------ the map

LOOKS = [  # name, face sprite, size, number colour, mark sprite, mark place
    ("Locked", "Map/Level_Locked", 150, "#B9BDC6", "Map/Lock", "corner"),
    ("Current", "Map/Level_Current", 160, INK, None, None),
    ("Opened", "Map/Level_Opened", 150, "#FFFFFF", "Map/Star", "top"),
    ("BossLocked", "Map/Boss_Locked", 210, "#B9BDC6", "Map/Lock", "corner"),
    ("BossCurrent", "Map/Boss_Current", 220, "#FFFFFF", "Map/Skull", "top"),
    ("BossOpened", "Map/Boss_Opened", 210, "#FFFFFF", "Map/Skull", "top"),
]


def level_button():
    looks, numbers = [], []
    for name, face, size, color, mark, place in LOOKS:
        boss = name.startswith("Boss")
        face_children = []
        if name.endswith("Current"):
            face_children.append(node("Glow", rect(size=(size + 60, size + 60)), [image("Map/Glow")]))
        face_children.append(node("Disc", rect(size=(size, size)), [image(face)]))
        face_children.append(node("Number", rect(pos=(0, -4), size=(size, size * 0.6)),
                                  [label("<b>1</b>", 76 if boss else 64, color)]))
        numbers.append(f"MapLevelButton/{name}/Body/Face/Number")
        if mark:
            m = 70 if boss else 56
            at = (size * 0.33, -size * 0.33) if place == "corner" else (0, size * 0.5)
            face_children.append(node("Mark", rect(pos=at, size=(m, m)), [image(mark)]))
        looks.append(node(name, stretch(), [], [
            node("Shadow", rect(pos=(0, -12), size=(size * 1.02, size * 0.9)), [image("Map/Shadow")]),
            node("Body", stretch(), [], [node("Face", rect(size=(size, size)), [], face_children)]),
        ], active=False))
    return {"name": "MapLevelButton", "rect": rect(size=(170, 170)),
            "components": [touch(), button("MapLevelButton", "MapLevelButton", "OnLevelClicked"),
                           {"type": "MapLevelButton", "state": [f"MapLevelButton/{n[0]}" for n in LOOKS],
                            "levelNumText": numbers}],
            "children": looks}


def level_dot():
    return {"name": "LevelDot", "rect": rect(size=(34, 34)),
            "components": [image("Map/Dot_Inactive")]}


def map_popup():
    R = "MapPopUp"
    content = node("Content", rect(size=(1080, 1920)), [], [
        node("Regions", rect(size=(1080, 1920)), []),
        node("EpisodeController", rect(size=(1080, 1920)), [
            {"type": "CanvasGroup"},
            {"type": "MapEpisodeController", "episodeRect": f"{R}/MapScroll/Content/EpisodeController",
             "episodeTitleText": f"{R}/SafeArea/EpisodePlate/Title",
             "episoseNameText": f"{R}/SafeArea/EpisodePlate/Name",
             "levelsRoot": f"{R}/MapScroll/Content/EpisodeController/Levels",
             "dotsRoot": f"{R}/MapScroll/Content/EpisodeController/Dots",
             "mapButtonPrefab": "MapLevelButton", "levelDotPrefab": "LevelDot",
             "levelDotActive": "Map/Dot_Active", "levelDotInactive": "Map/Dot_Inactive",
             "levelsCanvas": f"{R}/MapScroll/Content/EpisodeController"}], [
            node("Dots", rect(size=(1080, 1920)), []),
            node("Levels", rect(size=(1080, 1920)), []),
        ]),
    ])
    nav = 150
    bottom = node("BottomPanel", rect(pos=(0, 0), size=(1080, 250), anchor=(0.5, 0), pivot=(0.5, 0)),
                  [image("Map/Fade_Bottom", sliced=True)], [
        node("PreviousBTN", rect(pos=(-400, 125), size=(nav, nav)),
             [image("UI/Button_Blue", ray=True, sliced=True), button(R, "MapController", "OnPreviousButtonClicked")],
             [node("Arrow", rect(size=(86, 86)), [image("Map/Arrow_Left")])]),
        node("NextBTN", rect(pos=(400, 125), size=(nav, nav)),
             [image("UI/Button_Blue", ray=True, sliced=True), button(R, "MapController", "OnNextButtonClicked")],
             [node("Arrow", rect(size=(86, 86)), [image("Map/Arrow_Right")])]),
        node("LockMark", rect(pos=(400, 125), size=(nav, nav)), [image("UI/Button_Grey", sliced=True)],
             [node("Lock", rect(size=(90, 90)), [image("Map/Lock")])]),
        text_button("CloseBTN", rect(pos=(0, 125), size=(420, 150)), "UI/Button_Yellow", "<b>Menu</b>",
                    R, "MapController", "OnCloseClick", size=60, children=[
                        node("Alert", rect(pos=(190, 60), size=(76, 76)), [image("UI/Badge_Red")],
                             [node("Text", stretch(), [label("<b>0</b>", 40, "#FFFFFF")])], active=False)]),
    ])
    plate = node("EpisodePlate", rect(pos=(0, -282), size=(720, 136), anchor=(0.5, 1), pivot=(0.5, 0.5)),
                 [image("UI/Plate", sliced=True)], [
        node("Name", rect(pos=(0, 20), size=(680, 70)), [label("<b>Episode</b>", 52, GOLD)]),
        node("Title", rect(pos=(0, -36), size=(680, 48)), [label("Province 1", 34, CREAM)]),
    ])
    children = [
        node("Backdrop", stretch(), [image(color="#141A28", ray=True)]),
        node("MapScroll", stretch(), [{"type": "ScrollRect", "content": f"{R}/MapScroll/Content",
                                       "horizontal": False, "vertical": False, "movementType": "Unrestricted",
                                       "inertia": False}], [content]),
        node("SafeArea", stretch(), [{"type": "SafeArea"}], [plate, bottom, top_bar()]),
        anti_tap(),
    ]
    ctl = {"type": "MapController", "antiTapPanel": f"{R}/AntiTapPanel", "mapScroll": f"{R}/MapScroll",
           "mapScrollRect": f"{R}/MapScroll/Content",
           "episodeController": f"{R}/MapScroll/Content/EpisodeController",
           "previousEpisodeButton": f"{R}/SafeArea/BottomPanel/PreviousBTN",
           "nextEpisodeButton": f"{R}/SafeArea/BottomPanel/NextBTN",
           "episodeLockedItem": f"{R}/SafeArea/BottomPanel/LockMark",
           "infoAlert": f"{R}/SafeArea/BottomPanel/CloseBTN/Alert",
           "infoAlertText": f"{R}/SafeArea/BottomPanel/CloseBTN/Alert/Text",
           "regionsRoot": f"{R}/MapScroll/Content/Regions"}
    return canvas_root(R, ctl, children)


# ------------------------------------------------------------------ the level popup

def card_tile(name, empty):
    R = name
    card_children = []
    if empty:
        card_children.append(node("Slot", stretch(), [image("UI/Panel_Dark", color="#FFFFFF80", sliced=True)]))
    else:
        card_children += [
            node("Frame", stretch(), [image("UI/Frame", sliced=True)]),
            node("Picture", stretch((8, 8, 8, 8)), [image("UI/CardBack")]),
            node("Label", rect(pos=(0, 175), size=(300, 80)), [image("UI/BossLabel")], active=False),
            node("HP", rect(pos=(0, -170), size=(200, 80)), [image("UI/Counter", sliced=True)], [
                node("Class", rect(pos=(-78, 0), size=(64, 64)), [image("GameIcons/Melee_Default")]),
                node("Text", rect(pos=(24, 0), size=(130, 70)), [label("<b>0</b>", 48, "#FFFFFF")]),
            ], active=False),
        ]
    comps = [{"type": "DungeonCardUI", "mainRect": R, "canvasRect": f"{R}/Card"}]
    if not empty:
        comps[0].update({"cardImage": f"{R}/Card/Picture", "labelImage": f"{R}/Card/Label",
                         "hpPanel": f"{R}/Card/HP", "hpText": f"{R}/Card/HP/Text", "classImage": f"{R}/Card/HP/Class"})
        comps = [touch(), button(R, "DungeonCardUI", "OnCardButtonClick")] + comps
    return {"name": name, "rect": rect(size=(198, 260)), "components": comps,
            "children": [node("Card", rect(size=(320, 422)), [], card_children)]}


def item_cell(name, empty):
    if empty:
        return {"name": name, "rect": rect(size=(150, 150)),
                "components": [image("UI/Panel_Dark", color="#FFFFFF90", sliced=True)],
                "children": [node("Plus", rect(size=(60, 60)), [image("Map/Plus", color="#FFFFFF60")])]}
    # The inventory's item cell (BattleItemUIController) at the row's size; a tap opens the item's
    # information through the level popup.
    ctl = "BattleItemUIController"
    return {"name": name, "rect": rect(size=(150, 150)),
            "components": [{"type": "CanvasGroup"}, image("Inventory/Slot", ray=True, sliced=True),
                           {"type": "ButtonScript", "button": name, "onClick": [{"target": name, "component": ctl,
                                                                                "method": "OnButtonClick"}]},
                           {"type": ctl, "mainRect": f"{name}/Icon", "contentRect": name, "canvasGroup": name,
                            "itemImage": f"{name}/Icon", "amountText": f"{name}/Count", "buttonScript": name}],
            "children": [node("Icon", rect(pos=(0, 6), size=(112, 112)), [image("UI/ItemBack", preserve=True)]),
                         node("Count", rect(pos=(30, -52), size=(90, 44)), [label("<b>x0</b>", 34, "#FFFFFF", "Right")])]}


def deck_page(i):
    units = node("Units", rect(pos=(135, 0), size=(730, 478)),
                 [{"type": "GridLayoutGroup", "cellSize": [178, 234], "spacing": [6, 10], "childAlignment": "MiddleCenter",
                   "constraint": "FixedColumnCount", "constraintCount": 4}])
    hero = node("HeroSlot", rect(pos=(-385, 10), size=(270, 478)), [], [
        node("Hero", stretch(), [], [
            node("Glow", rect(pos=(0, 0), size=(274, 354)), [image("UI/Panel_Light", color="#FFFFFF40", sliced=True)]),
            node("Caption", rect(pos=(0, -205), size=(260, 46)), [label("Hero", 32, GOLD)]),
        ]),
    ])
    return node(f"Deck_{i + 1}", rect(size=(1040, 500)), [{"type": "LayoutElement", "preferredWidth": 1040,
                                                            "preferredHeight": 500}], [units, hero])


def header(title, power_at, power_y):
    return [node("Name", rect(pos=(-330, power_y), size=(340, 60)), [label(title, 44, GOLD, "Left")]),
            node("PowerText", rect(pos=(power_at - 95, power_y), size=(180, 60)), [label("Power", 36, CREAM, "Right")]),
            node("PowerCount", rect(pos=(power_at + 70, power_y), size=(140, 60)), [label("<b>0</b>", 44, "#FFFFFF", "Left")])]


def dungeon_popup():
    R = "DungeonInfoPopup"
    S = f"{R}/SafeArea"
    W = f"{S}/Window"
    ctl = "DungeonInfoPopUpController"
    hgroup = {"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "MiddleCenter",
              "childControlWidth": False, "childControlHeight": False,
              "childForceExpandWidth": False, "childForceExpandHeight": False}
    enemy = node("EnemyPanel", rect(pos=(0, 430), size=(1060, 400)), [image("UI/Panel_Dark", sliced=True)], header(
        "<b>Enemy</b>", 60, 152) + [
        text_button("LootBTN", rect(pos=(400, 152), size=(220, 84)), "UI/Button_Purple", "<b>Loot</b>", R, ctl,
                    "OnLootButtonCLicked", "#FFFFFF", 40),
        node("Scroll", rect(pos=(0, -35), size=(1020, 280)),
             [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
              {"type": "ScrollRect", "content": f"{W}/EnemyPanel/Scroll/Content", "horizontal": False,
               "vertical": False, "movementType": "Clamped"}], [
            node("Content", rect(size=(1020, 280), pivot=(0.5, 0.5)),
                 [dict(hgroup), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]),
        ]),
    ])
    decks = node("Decks", rect(pos=(0, -45), size=(1040, 500)),
                 [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
                  {"type": "ScrollRect", "content": f"{W}/PlayerPanel/Decks/Content", "horizontal": True,
                   "vertical": False, "movementType": "Elastic", "inertia": False},
                  {"type": "HorizontalPageScroll", "onSelectionPageChanged": [
                      {"target": R, "component": ctl, "method": "OnSelectionPageChanged"}]}], [
        node("Content", rect(pos=(0, 0), size=(5200, 500), anchor=(0, 0.5), pivot=(0, 0.5)),
             [dict(hgroup, spacing=0, childAlignment="MiddleLeft")],
             [deck_page(i) for i in range(5)]),
    ])
    player = node("PlayerPanel", rect(pos=(0, -110), size=(1060, 620)), [image("UI/Panel_Dark", sliced=True)], header(
        "<b>Deck 1</b>", 60, 258) + [
        text_button("EditBTN", rect(pos=(400, 258), size=(220, 84)), "UI/Button_Blue", "<b>Edit</b>", R, ctl,
                    "OnDeckEditButtonCLicked", "#FFFFFF", 40),
        decks,
    ])
    spells = node("Spells", rect(pos=(0, -550), size=(1060, 220)), [image("UI/Panel_Dark", sliced=True)], [
        node("Title", rect(pos=(-300, 75), size=(400, 50)), [label("<b>Battle items</b>", 38, GOLD, "Left")]),
        node("Content", rect(pos=(-150, -22), size=(660, 150)), [dict(hgroup, spacing=20, childAlignment="MiddleLeft")]),
        text_button("EditSpellBTN", rect(pos=(390, -22), size=(220, 100)), "UI/Button_Blue", "<b>Edit</b>", R, ctl,
                    "OnItemsButtonClicked", "#FFFFFF", 40),
    ])
    play = node("PlayBTN", rect(pos=(0, -780), size=(620, 150)),
                [image("UI/Button_Green", ray=True, sliced=True), button(R, ctl, "OnPlayButtonClicked")], [
        node("Text", rect(pos=(-70, 4), size=(380, 120)), [label("<b>Fight</b>", 68, "#FFFFFF")]),
        node("Stamina", rect(pos=(190, 4), size=(190, 96)), [image("UI/Counter", sliced=True)], [
            node("Icon", rect(pos=(-50, 0), size=(70, 70)), [image("ResourcesIcons/Stamina")]),
            node("Text", rect(pos=(30, 0), size=(90, 80)), [label("<b>0</b>", 48, "#FFFFFF")]),
        ]),
    ])
    window = node("Window", stretch(), [], [
        node("Stage", rect(pos=(40, 700), size=(640, 100)), [image("UI/Plate", sliced=True)],
             [node("Text", stretch((10, 0, 10, 0)), [label("<b>Stage 1</b>", 56, GOLD)])]),
        text_button("BackBTN", rect(pos=(-440, 700), size=(130, 100)), "UI/Button_Red", "<b>X</b>", R, ctl,
                    "OnBackButtonClicked", "#FFFFFF", 56),
        enemy, player, spells, play,
    ])
    refs = {"antiTapPanel": f"{R}/AntiTapPanel", "canvasGroupBG": f"{R}/BG", "canvasGroupSA": S,
            "enemyContent": f"{W}/EnemyPanel/Scroll/Content", "spellsContent": f"{W}/Spells/Content",
            "cardPrefab": "DungeonCardUI", "emptyPrefab": "DungeonCardEmpty", "spellPrefab": "BattleItemCell",
            "emptySpellPrefab": "EmptyItemCell", "enemyScrollRect": f"{W}/EnemyPanel/Scroll",
            "fightBTNText": f"{W}/PlayBTN/Text", "stageNameText": f"{W}/Stage/Text",
            "enemyDeckPowerText": f"{W}/EnemyPanel/PowerText", "enemyDeckPowerCount": f"{W}/EnemyPanel/PowerCount",
            "enemyNameText": f"{W}/EnemyPanel/Name", "lootText": f"{W}/EnemyPanel/LootBTN/Text",
            "editText": f"{W}/PlayerPanel/EditBTN/Text",
            "playerDeckPowerText": f"{W}/PlayerPanel/PowerText", "playerDeckPowerCount": f"{W}/PlayerPanel/PowerCount",
            "playerNameText": f"{W}/PlayerPanel/Name", "spellText": f"{W}/Spells/Title",
            "editSpellText": f"{W}/Spells/EditSpellBTN/Text", "staminaCostText": f"{W}/PlayBTN/Stamina/Text",
            "scrollSnap": f"{W}/PlayerPanel/Decks",
            "decks": [f"{W}/PlayerPanel/Decks/Content/Deck_{i + 1}" for i in range(5)]}
    children = [
        node("BG", stretch(), [{"type": "CanvasGroup"}, image("Map/Popup_Back", ray=True, sliced=True)]),
        node("SafeArea", stretch(), [{"type": "CanvasGroup"}, {"type": "SafeArea"}], [top_bar(), window]),
        anti_tap(),
    ]
    return canvas_root(R, dict({"type": ctl}, **refs), children)


# ------------------------------------------------------------------ the loot preview

def loot_item():
    R = "LootPopUpItem"
    return {"name": R, "rect": rect(size=(212, 260)),
            "components": [{"type": "CanvasGroup"}, touch(), button(R, "LootPopUpItem", "ShowInfo"),
                           {"type": "LootPopUpItem", "mainRect": R, "resourceIcon": f"{R}/Icon",
                            "label": f"{R}/Label", "canvasGroup": R}],
            "children": [node("Back", stretch(), [image("UI/Panel_Light", sliced=True)]),
                         node("Icon", stretch((16, 70, 16, 16)), [image(preserve=True)]),
                         node("Label", rect(pos=(0, 0), size=(200, 60), anchor=(0.5, 0), pivot=(0.5, 0)),
                              [label("", 30, INK)])]}


def loot_popup():
    R = "LootPopUp"
    row = f"{R}/Window/Scroll/Row"
    group = {"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": "MiddleCenter",
             "childControlWidth": False, "childControlHeight": False,
             "childForceExpandWidth": False, "childForceExpandHeight": False}
    window = node("Window", rect(size=(980, 640)), [image("UI/Panel", ray=True, sliced=True)], [
        node("Title", rect(pos=(0, 250), size=(700, 80)), [label("<b>Loot</b>", 60, GOLD)]),
        text_button("CloseBTN", rect(pos=(420, 250), size=(100, 100)), "UI/Button_Red", "<b>X</b>", R,
                    "LootPopUpController", "OnCloseButtonClick", "#FFFFFF", 50),
        node("Scroll", rect(pos=(0, -40), size=(920, 420)),
             [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
              {"type": "ScrollRect", "content": row, "horizontal": False, "vertical": False,
               "movementType": "Clamped"}], [
            node("Row", rect(size=(920, 400)), [dict(group), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}], [
                node("Items", rect(size=(0, 400)), [dict(group), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]),
                node("Cards", rect(size=(0, 400)), [dict(group), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]),
            ]),
        ]),
    ])
    children = [
        node("BackPanel", stretch(), [image(color="#000000D9", ray=True),
                                      button(R, "LootPopUpController", "OnCloseButtonClick")]),
        window,
        anti_tap(),
    ]
    ctl = {"type": "LootPopUpController", "antiTapPanel": f"{R}/AntiTapPanel", "canvasGroup": R,
           "backPanel": f"{R}/BackPanel", "backgroundRect": f"{R}/Window", "lootPrefab": "LootPopUpItem",
           "labelText": f"{R}/Window/Title", "scrollRect": f"{R}/Window/Scroll", "lootParentTransform": row,
           "lootItemParentTransform": f"{row}/Items", "lootCardParentTransform": f"{row}/Cards"}
    return canvas_root(R, ctl, children, group=True)


def main():
    write("MapLevelButton", level_button())
    write("LevelDot", level_dot())
    write("MapPopUp", map_popup())
    write("DungeonCardUI", card_tile("DungeonCardUI", False))
    write("DungeonCardEmpty", card_tile("DungeonCardEmpty", True))
    write("BattleItemCell", item_cell("BattleItemCell", False))
    write("EmptyItemCell", item_cell("EmptyItemCell", True))
    write("DungeonInfoPopup", dungeon_popup())
    write("LootPopUpItem", loot_item())
    write("LootPopUp", loot_popup())


if __name__ == "__main__":
    main()
