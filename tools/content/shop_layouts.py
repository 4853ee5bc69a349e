#!/usr/bin/env python3
"""Writes the shop's layout files into assets/layouts/: the shop (ShopPopUp) with its three tabs,
a resources panel (ShopPanel), an offer tile (ShopItem), a battle item tile (ShopBattleItem) and
the shop item information popup (ShopItemInfoPopUp).

A tab button's two looks are both enabled images here; the shop shows the pressed one only on the
tab it has open. Edit this file, not the JSON, then run
`python3 tools/content/shop_layouts.py`.

Fixed shapes the code relies on: a panel's title label is its first child's second child's first
child, its tiles go under its second child; a tile's closed overlay has the "full" look as its
first child and the locked look as its second."""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "layouts")

INK = "#2A1C0C"
CREAM = "#F4E7C8"
GOLD = "#F2C95A"
WHITE = "#FFFFFF"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "pos": list(pos),
            "size": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    l, b, r, t = inset  # left, bottom, right, top
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [(l - r) / 2, (b - t) / 2],
            "size": [-(l + r), -(b + t)]}


def node(name, r, components=(), children=(), active=None):
    n = {"name": name, "rect": r, "components": list(components)}
    if children:
        n["children"] = list(children)
    if active is not None:
        n["active"] = active
    return n


def image(sprite=None, color=WHITE, ray=False, sliced=False, preserve=False):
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


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def button(target, component, method):
    return {"type": "Button", "onClick": [call(target, component, method)]}


def touch():
    return {"type": "TouchTarget", "color": "#00000000", "raycastTarget": True}


def write(name, doc):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ------------------------------------------------------------------ a resources panel and its tiles

TILE = (310, 430)


def shop_panel():
    grid = {"type": "GridLayoutGroup", "cellSize": list(TILE), "spacing": [24, 24], "childAlignment": "UpperCenter",
            "constraint": "FixedColumnCount", "constraintCount": 3}
    return {"name": "ShopPanel", "rect": rect(size=(1020, 600)),
            "components": [image("UI/Panel_Dark", color="#FFFFFFE0", sliced=True),
                           {"type": "LayoutElement", "preferredWidth": 1020, "preferredHeight": 600}],
            "children": [
                node("Header", rect(pos=(0, -55), size=(1020, 110), anchor=(0.5, 1)), [], [
                    node("Line", rect(pos=(0, -44), size=(960, 6)), [image(color="#F2C95A50")]),
                    node("TitleBox", rect(size=(700, 90)), [], [
                        node("Title", stretch(), [label("<b>Gems</b>", 54, GOLD)])]),
                ]),
                node("Items", rect(pos=(0, -110), size=(1020, 0), anchor=(0.5, 1), pivot=(0.5, 1)), [grid]),
            ]}


def shop_item():
    R = "ShopItem"
    ribbon = lambda name, sprite: node(name, rect(pos=(0, 188), size=(290, 62)), [image(sprite, sliced=True)], [
        node("Text", stretch((8, 4, 8, 4)), [label("<b>Most popular</b>", 32, WHITE)])], active=False)
    return {"name": R, "rect": rect(size=TILE),
            "components": [{"type": "ShopItem", "imageItem": f"{R}/Icon", "textCost": f"{R}/Cost",
                            "textInfo": f"{R}/Info", "ribbonRed": f"{R}/RibbonRed",
                            "ribbonViolet": f"{R}/RibbonViolet", "ribbonRedText": f"{R}/RibbonRed/Text",
                            "ribbonVioletText": f"{R}/RibbonViolet/Text", "sale": f"{R}/Sale",
                            "saleText": f"{R}/Sale/Text", "buttonText": f"{R}/BuyBTN/Text",
                            "lightImage": f"{R}/Light", "close": f"{R}/Close", "closeText": f"{R}/Close/Full/Text"}],
            "children": [
                node("Back", stretch(), [image("UI/Panel", sliced=True)]),
                node("Shine", rect(pos=(0, 40), size=(280, 260)), [image("UI/Panel_Light", color="#FFFFFF14", sliced=True)]),
                node("Light", rect(pos=(0, 45), size=(300, 300)), [image("Shop/Glow")]),
                node("Icon", rect(pos=(0, 45), size=(190, 190)), [image(preserve=True)]),
                node("Cost", rect(pos=(0, -88), size=(300, 64)), [label("<b>0</b>", 46, WHITE)], active=False),
                node("Info", rect(pos=(0, -88), size=(296, 80)), [label("", 32, CREAM, wrap=True)], active=False),
                node("BuyBTN", rect(pos=(0, -168), size=(270, 96)),
                     [image("UI/Button_Green", ray=True, sliced=True), button(R, "ShopItem", "OnBuyButtonClick")],
                     [node("Text", stretch((12, 6, 12, 6)), [label("<b>0</b>", 42, WHITE)])]),
                ribbon("RibbonViolet", "UI/Button_Purple"),
                ribbon("RibbonRed", "UI/Button_Red"),
                node("Sale", rect(pos=(-112, 150), size=(96, 96)), [image("UI/Badge_Red")],
                     [node("Text", stretch((6, 6, 6, 6)), [label("", 24, WHITE, wrap=True)])], active=False),
                node("Close", stretch(), [image("UI/Panel_Dark", color="#FFFFFFC8", ray=True, sliced=True)], [
                    node("Full", stretch(), [], [
                        node("Text", rect(pos=(0, -10), size=(280, 90)), [label("<b>Full</b>", 56, GOLD)])]),
                    node("Locked", stretch(), [], [
                        node("Lock", rect(pos=(0, 20), size=(120, 120)), [image("Map/Lock")])], active=False),
                ], active=False),
            ]}


def shop_battle_item():
    R = "ShopBattleItem"
    return {"name": R, "rect": rect(size=TILE),
            "components": [{"type": "ShopBattleItem", "imageItem": f"{R}/Icon", "textInfo": f"{R}/Name",
                            "buttonText": f"{R}/BuyBTN/Text"}],
            "children": [
                node("Back", stretch(), [image("UI/Panel", sliced=True)]),
                node("Light", rect(pos=(0, 50), size=(280, 280)), [image("Shop/Glow", color="#F0A040")]),
                node("Icon", rect(pos=(0, 50), size=(180, 180)), [image(preserve=True)]),
                node("Name", rect(pos=(0, -88), size=(296, 70)), [label("", 36, CREAM, wrap=True)]),
                node("BuyBTN", rect(pos=(0, -168), size=(270, 96)),
                     [image("UI/Button_Green", ray=True, sliced=True), button(R, "ShopBattleItem", "OnBuyButtonClick")],
                     [node("Text", stretch((12, 6, 12, 6)), [label("<b>0</b>", 42, WHITE)])]),
            ]}


# ------------------------------------------------------------------ the shop

def tab(name, x, method, R):
    path = f"{R}/SafeArea/Tabs/{name}"
    return node(name, rect(pos=(x, 0), size=(330, 112)),
                [touch(), {"type": "ButtonScript", "button": f"{path}/Face", "onClick": [call(R, "ShopPopUpController", method)]},
                 {"type": "ButtonSwapState", "stateOn": f"{path}/Face/On", "stateOff": f"{path}/Face/Off"}], [
        node("Face", stretch(), [], [
            node("On", stretch(), [image("UI/Button_Blue", sliced=True)]),
            node("Off", stretch(), [image("UI/Button_Yellow", sliced=True)]),
            node("Text", stretch((10, 8, 10, 8)), [label("<b>Tab</b>", 42, WHITE)]),
        ]),
    ])


def page(name, R, grid=False):
    content_comps = [{"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]
    if grid:
        content_comps.insert(0, {"type": "GridLayoutGroup", "cellSize": list(TILE), "spacing": [24, 24],
                                 "childAlignment": "UpperCenter", "constraint": "FixedColumnCount",
                                 "constraintCount": 3, "padding": [0, 0, 20, 40]})
    else:
        content_comps.insert(0, {"type": "VerticalLayoutGroup", "spacing": 30, "childAlignment": "UpperCenter",
                                 "childControlWidth": False, "childControlHeight": True,
                                 "childForceExpandWidth": False, "childForceExpandHeight": False,
                                 "padding": [0, 0, 10, 40]})
    return node(name, stretch((0, 30, 0, 560)),
                [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
                 {"type": "ScrollRect", "content": f"{R}/SafeArea/{name}/Content", "horizontal": False,
                  "vertical": True, "movementType": "Elastic"}], [
        node("Content", rect(pos=(0, 0), size=(1080, 0), anchor=(0.5, 1), pivot=(0.5, 1)), content_comps),
    ], active=False)


def shop_popup():
    R = "ShopPopUp"
    S = f"{R}/SafeArea"
    battle = page("BattleItemPanel", R, grid=True)
    battle["children"].append(node("Notice", rect(pos=(0, -120), size=(900, 200), anchor=(0.5, 1)), [], [
        node("Title", rect(pos=(0, 40), size=(900, 80)), [label("<b>Battle items</b>", 56, GOLD)]),
        node("Text", rect(pos=(0, -40), size=(900, 80)), [label("Coming soon", 40, CREAM, wrap=True)]),
    ]))
    children = [
        node("Backdrop", stretch(), [image(color="#1B2136", ray=True)]),
        node("Pattern", stretch(), [image("Map/Popup_Back", color="#FFFFFF30", sliced=True)]),
        node("SafeArea", stretch(), [{"type": "SafeArea"}], [
            {"template": "TopBar", "name": "TopBar",
             "overrides": [{"path": "StaminaBar", "active": True}, {"path": "CoinBar", "active": True},
                           {"path": "GemBarNoBTN", "active": True}]},
            node("Title", rect(pos=(-60, -268), size=(640, 120), anchor=(0.5, 1)), [image("UI/Plate", sliced=True)],
                 [node("Text", stretch((10, 0, 10, 0)), [label("<b>Shop</b>", 66, GOLD)])]),
            node("CloseBTN", rect(pos=(420, -268), size=(130, 120), anchor=(0.5, 1)),
                 [image("UI/Button_Red", ray=True, sliced=True), button(R, "ShopPopUpController", "OnCloseButtonClick")],
                 [node("Text", stretch(), [label("<b>X</b>", 60, WHITE)])]),
            node("Tabs", rect(pos=(0, -420), size=(1040, 112), anchor=(0.5, 1)), [], [
                tab("FeaturedBTN", -350, "OnFeaturedButtonClick", R),
                tab("ResourcesBTN", 0, "OnResourcesButtonClick", R),
                tab("BattleItemBTN", 350, "OnBattleItemButtonClick", R),
            ]),
            page("FeaturedPanel", R), page("ResourcesPanel", R), battle,
        ]),
        node("AntiTapPanel", stretch(), [touch()]),
    ]
    ctl = {"type": "ShopPopUpController", "antiTapPanel": f"{R}/AntiTapPanel", "canvas": R,
           "textNameShop": f"{S}/Title/Text", "shopPanelPrefab": "ShopPanel", "resourcesItemPrefab": "ShopItem",
           "battleItemPrefab": "ShopBattleItem", "itemInfoPopUpPrefab": "ShopItemInfoPopUp",
           "featuredPanel": f"{S}/FeaturedPanel", "resourcesPanel": f"{S}/ResourcesPanel",
           "battleItemPanel": f"{S}/BattleItemPanel", "featuredContent": f"{S}/FeaturedPanel/Content",
           "resourcesContent": f"{S}/ResourcesPanel/Content", "battleItemContent": f"{S}/BattleItemPanel/Content",
           "featuredBTN": f"{S}/Tabs/FeaturedBTN", "resourcesBTN": f"{S}/Tabs/ResourcesBTN",
           "battleItemBTN": f"{S}/Tabs/BattleItemBTN", "featuredBTNText": f"{S}/Tabs/FeaturedBTN/Face/Text",
           "resourcesBTNText": f"{S}/Tabs/ResourcesBTN/Face/Text",
           "battleItemBTNText": f"{S}/Tabs/BattleItemBTN/Face/Text",
           "itemsBTNLabel_DEV1": f"{S}/BattleItemPanel/Notice/Title",
           "itemsBTNText_DEV1": f"{S}/BattleItemPanel/Notice/Text"}
    comps = [{"type": "Canvas", "sortingOrder": 150, "overrideSorting": True},
             {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}, ctl]
    return {"name": R, "rect": stretch(), "components": comps, "children": children}


# ------------------------------------------------------------------ the shop item information popup

def item_info_popup():
    R = "ShopItemInfoPopUp"
    W = f"{R}/Window"
    ctl = "ShopItemInfoPopUpController"

    def small(name, x, sprite, text, method, disabled=False):
        path = f"{W}/Quantity/{name}"
        comps = [touch(), {"type": "ButtonScript", "button": f"{path}/Active", "onClick": [call(R, ctl, method)]}]
        kids = [node("Active", stretch(), [image(sprite, sliced=True)],
                     [node("Text", stretch(), [label(f"<b>{text}</b>", 64, WHITE)])])]
        if disabled:
            comps[1]["disabledState"] = f"{path}/Disabled"
            kids.append(node("Disabled", stretch(), [image("UI/Button_Grey", sliced=True)],
                             [node("Text", stretch(), [label(f"<b>{text}</b>", 64, "#9AA0AA")])], active=False))
        return node(name, rect(pos=(x, 0), size=(130, 120)), comps, kids)

    window = node("Window", rect(size=(920, 1240)), [image("UI/Panel", ray=True, sliced=True)], [
        node("Title", rect(pos=(0, 540), size=(760, 90)), [label("<b>Item</b>", 58, GOLD)]),
        node("CloseBTN", rect(pos=(390, 545), size=(100, 100)),
             [image("UI/Button_Red", ray=True, sliced=True), button(R, ctl, "Close")],
             [node("Text", stretch(), [label("<b>X</b>", 50, WHITE)])]),
        node("Glow", rect(pos=(0, 300), size=(380, 380)), [image("Shop/Glow", color="#F0B050")]),
        node("Icon", rect(pos=(0, 300), size=(260, 260)), [image(preserve=True)]),
        node("Info", rect(pos=(0, 20), size=(820, 200)), [label("", 38, CREAM, wrap=True)]),
        node("Count", rect(pos=(0, -115), size=(820, 60)), [label("", 38, GOLD)]),
        node("Quantity", rect(pos=(0, -250), size=(520, 130)), [], [
            small("MinusBTN", -190, "UI/Button_Blue", "-", "OnMinusButtonClick", disabled=True),
            node("Field", rect(size=(220, 110)), [image("UI/Counter", sliced=True)],
                 [node("Text", stretch(), [label("<b>1</b>", 60, WHITE)])]),
            small("PlusBTN", 190, "UI/Button_Blue", "+", "OnPlusButtonClick"),
        ]),
        node("BuyBTN", rect(pos=(0, -470), size=(560, 150)),
             [image("UI/Button_Green", ray=True, sliced=True), button(R, ctl, "OnBuyButtonClick")], [
            node("Text", rect(pos=(-120, 0), size=(260, 120)), [label("<b>Buy</b>", 60, WHITE)]),
            node("Price", rect(pos=(110, 0), size=(280, 120)), [label("<b>0</b>", 52, WHITE)]),
        ]),
    ])
    refs = {"type": ctl, "antiTapPanel": f"{R}/AntiTapPanel", "canvasGroup": R, "backPanel": f"{R}/BackPanel",
            "backgroundRect": W, "closeEverywhere": True, "labelText": f"{W}/Title", "infoText": f"{W}/Info",
            "countText": f"{W}/Count", "buyCountText": f"{W}/Quantity/Field/Text", "btnText": f"{W}/BuyBTN/Text",
            "btnPriceText": f"{W}/BuyBTN/Price", "minusButton": f"{W}/Quantity/MinusBTN", "itemImage": f"{W}/Icon"}
    children = [
        node("BackPanel", stretch(), [image(color="#000000D9", ray=True), button(R, ctl, "OnCloseButtonClick")]),
        window,
        node("AntiTapPanel", stretch(), [touch()]),
    ]
    comps = [{"type": "Canvas", "sortingOrder": 150, "overrideSorting": True},
             {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
             {"type": "CanvasGroup"}, refs]
    return {"name": R, "rect": stretch(), "components": comps, "children": children}


def main():
    write("ShopPanel", shop_panel())
    write("ShopItem", shop_item())
    write("ShopBattleItem", shop_battle_item())
    write("ShopPopUp", shop_popup())
    write("ShopItemInfoPopUp", item_info_popup())


if __name__ == "__main__":
    main()
