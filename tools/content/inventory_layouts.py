#!/usr/bin/env python3
"""Writes the inventory and crafting screens' layout files into assets/layouts/: the inventory
popup (InventoryPopUp) with its Craft, Items and Materials pages, the item cell (BattleItemUI),
the empty slot cell (BattleItemEmpty), the two item information popups (ItemInfoPopUp without
buttons, InventoryItemInfoPopUp with Equip and Unequip), the crafting order popup (CraftInfoPopUp),
the queue popup (CraftQueueInfoPopUp) and the queue row's cell and placeholder (CraftQueueCell,
CraftQueueEmpty). Edit this file, not the JSON, then run `python3 tools/content/inventory_layouts.py`.

Names other code relies on: slot and grid cells are renamed by the game ("Empty" or the item
name); a material row of the order popup holds its icon as child 0 and its amount as child 1."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from campaign_layouts import (CREAM, GOLD, INK, anti_tap, canvas_root, image, label, node, rect,  # noqa: E402
                              stretch, top_bar, touch, write)

NAVY = "#1B2136"
GREY_TEXT = "#B9BDC6"


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def script_button(target, component, method, face, disabled=None):
    c = {"type": "ButtonScript", "button": face, "onClick": [call(target, component, method)]}
    if disabled:
        c["disabledState"] = disabled
    return c


def hgroup(spacing=16, align="MiddleCenter"):
    return {"type": "HorizontalLayoutGroup", "spacing": spacing, "childAlignment": align,
            "childControlWidth": False, "childControlHeight": False,
            "childForceExpandWidth": False, "childForceExpandHeight": False}


def grid(cell, spacing, columns):
    return {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing), "childAlignment": "UpperCenter",
            "constraint": "FixedColumnCount", "constraintCount": columns}


def vscroll(name, r, content_path, content_components, pad_top=10):
    """A vertical scroll view whose content grows downwards from its top edge."""
    return node(name, r, [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
                          {"type": "ScrollRect", "content": content_path, "horizontal": False, "vertical": True,
                           "movementType": "Elastic"}], [
        node("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -pad_top],
                         "size": [0, 0]},
             content_components + [{"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
    ])


def close_button(name, pos, target, component, method, size=110):
    return node(name, rect(pos=pos, size=(size, size)), [image("UI/Button_Red", ray=True, sliced=True),
                                                       {"type": "Button", "onClick": [call(target, component, method)]}],
                [node("Text", stretch(), [label("<b>X</b>", 56, "#FFFFFF")])])


def make_look_button(path, name, r, target, component, method, sprite, text, price=None, text_size=46,
                     disabled_sprite="UI/Button_Grey"):
    full = f"{path}/{name}"

    def look(look_name, look_sprite, color, active):
        kids = [node("Text", rect(pos=(0, 24 if price is not None else 0), size=(r["size"][0] - 30, 64)),
                     [label(f"<b>{text}</b>", text_size, color)])]
        if price is not None:
            kids.append(node("Price", rect(pos=(0, -30), size=(r["size"][0] - 30, 54)), [label(price, 40, color)]))
        return node(look_name, stretch(), [image(look_sprite, sliced=True)], kids, active=active)

    return node(name, r, [touch(), script_button(target, component, method, f"{full}/Active", f"{full}/Disabled")],
                [look("Active", sprite, "#FFFFFF", True), look("Disabled", disabled_sprite, "#E6E6E6", False)])


def modal_children(R, ctl, window):
    return [node("BackPanel", stretch(), [image(color="#000000D9", ray=True),
                                          {"type": "Button", "onClick": [call(R, ctl, "OnCloseButtonClick")]}]),
            window, anti_tap()]


def modal_fields(R):
    return {"antiTapPanel": f"{R}/AntiTapPanel", "canvasGroup": R, "backPanel": f"{R}/BackPanel",
            "backgroundRect": f"{R}/Window", "closeEverywhere": True}


# ------------------------------------------------------------------ cells

def item_cell():
    R = "BattleItemUI"
    ctl = "BattleItemUIController"
    content = node("Content", stretch(), [], [
        node("Back", stretch(), [image("Inventory/Slot", sliced=True)]),
        node("Icon", rect(pos=(0, 8), size=(164, 164)), [image("UI/ItemBack", preserve=True)]),
        node("Amount", rect(pos=(30, -78), size=(140, 52)), [label("<b>x0</b>", 42, "#FFFFFF", "Right")]),
        node("Equipped", rect(pos=(78, 78), size=(68, 68)), [image("Inventory/Equipped")], active=False),
        node("Block", stretch((6, 6, 6, 6)), [image("UI/Panel_Dark", color="#000000B0", sliced=True)], [
            node("Lock", rect(pos=(0, 22), size=(84, 84)), [image("Map/Lock")]),
            node("Text", rect(pos=(0, -60), size=(200, 52)), [label("<b>Rank 1</b>", 40, GREY_TEXT)]),
        ], active=False),
    ])
    return {"name": R, "rect": rect(size=(220, 220)),
            "components": [{"type": "CanvasGroup"}, touch(), script_button(R, ctl, "OnButtonClick", f"{R}/Content"),
                           {"type": ctl, "mainRect": f"{R}/Content/Icon", "contentRect": f"{R}/Content",
                            "canvasGroup": R, "itemImage": f"{R}/Content/Icon", "amountText": f"{R}/Content/Amount",
                            "icon": f"{R}/Content/Equipped", "block": f"{R}/Content/Block",
                            "blockText": f"{R}/Content/Block/Text", "buttonScript": R}],
            "children": [content]}


def empty_cell():
    R = "BattleItemEmpty"
    ctl = "BattleItemChoiceController"
    return {"name": R, "rect": rect(size=(220, 220)),
            "components": [touch(), script_button(R, ctl, "OnButtonClick", f"{R}/Content"),
                           {"type": ctl, "rect": f"{R}/Content", "button": R}],
            "children": [node("Content", stretch(), [], [
                node("Back", stretch(), [image("Inventory/Slot", color="#FFFFFF70", sliced=True)]),
                node("Plus", rect(size=(64, 64)), [image("Map/Plus", color="#FFFFFF38")]),
            ])]}


def queue_cell():
    R = "CraftQueueCell"
    ctl = "CraftItemUIController"
    clock = node("Timer", rect(pos=(0, -74), size=(196, 58)), [image("UI/Counter", sliced=True)], [
        node("Clock", rect(pos=(-70, 0), size=(50, 50)), [image("Inventory/Clock")], [
            node("Big", rect(pos=(0, 0), size=(5, 20), pivot=(0.5, 0.1)), [image("Inventory/Hand_Big")]),
            node("Small", rect(pos=(0, 0), size=(6, 14), pivot=(0.5, 0.1)), [image("Inventory/Hand_Small")]),
            node("Hub", rect(size=(8, 8)), [image("Inventory/Hub")]),
        ]),
        node("Time", rect(pos=(22, 0), size=(140, 50)), [label("<b>00m:00s</b>", 30, "#FFFFFF")]),
    ], active=False)
    return {"name": R, "rect": rect(size=(200, 200)),
            "components": [{"type": "CanvasGroup"}, touch(), script_button(R, ctl, "OnButtonClick", f"{R}/Content"),
                           {"type": ctl, "mainRect": f"{R}/Content/Icon", "canvasGroup": R,
                            "itemImage": f"{R}/Content/Icon", "text": f"{R}/Content/Count",
                            "time": f"{R}/Content/Timer/Time", "timer": f"{R}/Content/Timer",
                            "clockRectBig": f"{R}/Content/Timer/Clock/Big",
                            "clockRectSmall": f"{R}/Content/Timer/Clock/Small"}],
            "children": [node("Content", stretch(), [], [
                node("Back", stretch(), [image("Inventory/Slot", sliced=True)]),
                node("Icon", rect(pos=(0, 14), size=(140, 140)), [image("UI/ItemBack", preserve=True)]),
                node("Count", rect(pos=(40, 70), size=(110, 48)), [label("<b>x1</b>", 38, "#FFFFFF", "Right")]),
                clock,
            ])]}


def queue_empty():
    return {"name": "CraftQueueEmpty", "rect": rect(size=(200, 200)),
            "components": [image("Inventory/Slot", color="#FFFFFF50", sliced=True)],
            "children": [node("Hourglass", rect(size=(84, 84)), [image("Inventory/Hourglass", color="#FFFFFF40")])]}


# ------------------------------------------------------------------ item information

def item_info(R, with_buttons):
    ctl = "ItemInfoPopUpController"
    W = f"{R}/Window"
    height = 1060 if with_buttons else 900
    top = height / 2
    kids = [
        node("Title", rect(pos=(0, top - 90), size=(720, 90)), [label("<b>Item</b>", 62, GOLD)]),
        close_button("CloseBTN", (395, top - 80), R, ctl, "Close"),
        node("IconBack", rect(pos=(0, top - 310), size=(300, 300)), [image("Inventory/Slot", sliced=True)], [
            node("Icon", rect(size=(240, 240)), [image("UI/ItemBack", preserve=True)]),
        ]),
        node("Count", rect(pos=(0, top - 505), size=(760, 60)), [label("You have: 0", 44, "#FFFFFF")]),
        node("Info", rect(pos=(0, top - 660), size=(780, 220)), [label("", 42, CREAM, "Center", True)]),
    ]
    fields = {"textLabel": f"{W}/Title", "textInfo": f"{W}/Info", "textCountText": f"{W}/Count", "itemImage": f"{W}/IconBack/Icon"}
    if with_buttons:
        for name, sprite, text, method in (("EquipBTN", "UI/Button_Green", "Equip", "OnEquipButtonClick"),
                                           ("UnequipBTN", "UI/Button_Red", "Unequip", "OnUnequipButtonClick")):
            kids.append(node(name, rect(pos=(0, -top + 110), size=(480, 140)),
                             [image(sprite, ray=True, sliced=True), {"type": "Button", "onClick": [call(R, ctl, method)]}],
                             [node("Text", stretch((20, 10, 20, 10)), [label(f"<b>{text}</b>", 56, "#FFFFFF")])]))
        fields.update({"equipBTN": f"{W}/EquipBTN", "unequipBTN": f"{W}/UnequipBTN",
                       "textEquipBTN": f"{W}/EquipBTN/Text", "textUnequipBTN": f"{W}/UnequipBTN/Text"})
    window = node("Window", rect(size=(920, height)), [image("UI/Panel", ray=True, sliced=True)], kids)
    return canvas_root(R, dict({"type": ctl}, **modal_fields(R), **fields), modal_children(R, ctl, window), group=True)


# ------------------------------------------------------------------ crafting popups

def craft_info():
    R = "CraftInfoPopUp"
    ctl = "CraftInfoPopUpController"
    W = f"{R}/Window"
    row = node("RequiredItem", rect(size=(200, 110)), [image("UI/Counter", sliced=True)], [
        node("Icon", rect(pos=(-58, 0), size=(84, 84)), [image(preserve=True)]),
        node("Amount", rect(pos=(40, 0), size=(118, 60)), [label("0/0", 36, "#FFFFFF")]),
    ])
    kids = [
        node("Title", rect(pos=(0, 570), size=(720, 90)), [label("<b>Item</b>", 62, GOLD)]),
        close_button("CloseBTN", (395, 580), R, ctl, "Close"),
        node("IconBack", rect(pos=(-270, 370), size=(280, 280)), [image("Inventory/Slot", sliced=True)], [
            node("Icon", rect(size=(220, 220)), [image("UI/ItemBack", preserve=True)]),
        ]),
        node("Info", rect(pos=(150, 390), size=(520, 240)), [label("", 38, CREAM, "Left", True)]),
        node("Count", rect(pos=(150, 240), size=(520, 56)), [label("You have: 0", 40, "#FFFFFF", "Left")]),
        node("RequiredPanel", rect(pos=(0, 60), size=(860, 240)), [image("UI/Panel_Dark", sliced=True)], [
            node("Title", rect(pos=(0, 78), size=(800, 56)), [label("<b>Required</b>", 42, GOLD)]),
            node("Content", rect(pos=(0, -30), size=(820, 120)), [hgroup(20)], [row]),
        ]),
        node("Time", rect(pos=(0, -125), size=(800, 60)), [label("Crafting time: 00m:00s", 42, "#FFFFFF")]),
        make_look_button(W, "MinusBTN", rect(pos=(-230, -265), size=(140, 130)), R, ctl, "OnMinusButtonClick",
                         "UI/Button_Blue", "-", text_size=72),
        node("BuyCount", rect(pos=(0, -265), size=(260, 130)), [image("UI/Counter", sliced=True)],
             [node("Text", stretch(), [label("<b>1</b>", 68, "#FFFFFF")])]),
        make_look_button(W, "PlusBTN", rect(pos=(230, -265), size=(140, 130)), R, ctl, "OnPlusButtonClick",
                         "UI/Button_Blue", "+", text_size=72),
        make_look_button(W, "BuyBTN", rect(pos=(0, -465), size=(520, 170)), R, ctl, "OnBuyButtonClick",
                         "UI/Button_Green", "Craft", price="<sprite name=Coin> 0", text_size=52),
    ]
    fields = {"requiredItem": f"{W}/RequiredPanel/Content/RequiredItem", "content": f"{W}/RequiredPanel/Content",
              "labelText": f"{W}/Title", "infoText": f"{W}/Info", "countText": f"{W}/Count",
              "requiredText": f"{W}/RequiredPanel/Title", "timerText": f"{W}/Time",
              "buyCountText": f"{W}/BuyCount/Text", "btnText": f"{W}/BuyBTN/Active/Text",
              "btnPriceText": f"{W}/BuyBTN/Active/Price", "btnDisableText": f"{W}/BuyBTN/Disabled/Text",
              "btnDisablePriceText": f"{W}/BuyBTN/Disabled/Price", "minusButton": f"{W}/MinusBTN",
              "plusButton": f"{W}/PlusBTN", "buyButton": f"{W}/BuyBTN", "itemImage": f"{W}/IconBack/Icon"}
    window = node("Window", rect(size=(960, 1300)), [image("UI/Panel", ray=True, sliced=True)], kids)
    return canvas_root(R, dict({"type": ctl}, **modal_fields(R), **fields), modal_children(R, ctl, window), group=True)


def craft_queue_info():
    R = "CraftQueueInfoPopUp"
    ctl = "CraftQueueInfoPopUpController"
    W = f"{R}/Window"
    kids = [
        node("Title", rect(pos=(0, 440), size=(720, 90)), [label("<b>Item</b>", 62, GOLD)]),
        close_button("CloseBTN", (395, 450), R, ctl, "Close"),
        node("IconBack", rect(pos=(-270, 230), size=(280, 280)), [image("Inventory/Slot", sliced=True)], [
            node("Icon", rect(size=(220, 220)), [image("UI/ItemBack", preserve=True)]),
        ]),
        node("Info", rect(pos=(150, 250), size=(520, 240)), [label("", 38, CREAM, "Left", True)]),
        node("Count", rect(pos=(150, 100), size=(520, 56)), [label("You have: 0", 40, "#FFFFFF", "Left")]),
        node("TimerPanel", rect(pos=(0, -100), size=(860, 220)), [image("UI/Panel_Dark", sliced=True)], [
            node("Clock", rect(pos=(-330, 0), size=(150, 150)), [image("Inventory/Clock")], [
                node("Big", rect(size=(14, 58), pivot=(0.5, 0.1)), [image("Inventory/Hand_Big")]),
                node("Small", rect(size=(16, 40), pivot=(0.5, 0.1)), [image("Inventory/Hand_Small")]),
                node("Hub", rect(size=(22, 22)), [image("Inventory/Hub")]),
            ]),
            node("Time", rect(pos=(80, 40), size=(620, 64)), [label("Crafting time: 00m:00s", 44, "#FFFFFF", "Left")]),
            node("CraftCount", rect(pos=(80, -40), size=(620, 64)), [label("In the queue: 1", 44, CREAM, "Left")]),
        ]),
        node("SkipBTN", rect(pos=(-215, -370), size=(400, 170)),
             [image("UI/Button_Purple", ray=True, sliced=True), {"type": "Button", "onClick": [call(R, ctl, "OnBuyButtonClick")]}],
             [node("Text", rect(pos=(0, 24), size=(370, 64)), [label("<b>Finish now</b>", 48, "#FFFFFF")]),
              node("Price", rect(pos=(0, -32), size=(370, 54)), [label("<sprite name=Gem> 0", 40, "#FFFFFF")])]),
        node("CancelBTN", rect(pos=(215, -370), size=(400, 170)),
             [image("UI/Button_Red", ray=True, sliced=True), {"type": "Button", "onClick": [call(R, ctl, "OnCancelButtonClick")]}],
             [node("Text", stretch((20, 10, 20, 10)), [label("<b>Cancel</b>", 52, "#FFFFFF")])]),
    ]
    fields = {"labelText": f"{W}/Title", "infoText": f"{W}/Info", "countText": f"{W}/Count",
              "timerText": f"{W}/TimerPanel/Time", "buyCountText": f"{W}/TimerPanel/CraftCount",
              "btnText": f"{W}/SkipBTN/Text", "btnPriceText": f"{W}/SkipBTN/Price", "cancelText": f"{W}/CancelBTN/Text",
              "itemImage": f"{W}/IconBack/Icon", "timerImage": f"{W}/TimerPanel/Clock", "timerBackground": "Inventory/Clock_Head",
              "clockRectBig": f"{W}/TimerPanel/Clock/Big", "clockRectSmall": f"{W}/TimerPanel/Clock/Small"}
    window = node("Window", rect(size=(960, 1060)), [image("UI/Panel", ray=True, sliced=True)], kids)
    return canvas_root(R, dict({"type": ctl}, **modal_fields(R), **fields), modal_children(R, ctl, window), group=True)


# ------------------------------------------------------------------ the inventory

def tab(R, name, x, method, text):
    path = f"{R}/SafeArea/Tabs/{name}"
    return node(name, rect(pos=(x, 0), size=(330, 116)),
                [touch(), script_button(R, "InventoryPopUpController", method, f"{path}/Face"),
                 {"type": "ButtonSwapState", "stateOn": f"{path}/Face/On", "stateOff": f"{path}/Face/Off"}],
                [node("Face", stretch(), [], [
                    # Both looks are drawn; the released look (On) lies on top until the tab is pressed.
                    node("Off", stretch(), [image("Inventory/Tab_Off", sliced=True)]),
                    node("On", stretch(), [image("Inventory/Tab_On", sliced=True)]),
                    node("Text", stretch((10, 6, 10, 6)), [label(f"<b>{text}</b>", 46, "#FFFFFF")]),
                ])])


def panel_title(name, pos, text, width=700, align="Left"):
    return node(name, rect(pos=pos, size=(width, 60)), [label(f"<b>{text}</b>", 44, GOLD, align)])


def inventory():
    R = "InventoryPopUp"
    S = f"{R}/SafeArea"
    P = f"{S}/Pages"
    craft_path = f"{P}/CraftPage"
    items_path = f"{P}/ItemsPage"
    queue = node("Queue", rect(pos=(0, 565), size=(1040, 330)), [image("UI/Panel_Dark", sliced=True)], [
        node("Hourglass", rect(pos=(-470, 120), size=(60, 60)), [image("Inventory/Hourglass")]),
        panel_title("Title", (-90, 120), "Crafting queue"),
        node("Scroll", rect(pos=(0, -30), size=(1000, 210)),
             [image(color="#00000001", ray=True), {"type": "Mask", "showMaskGraphic": False},
              {"type": "ScrollRect", "content": f"{craft_path}/Queue/Scroll/Content", "horizontal": False,
               "vertical": False, "movementType": "Elastic"}], [
            node("Content", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "pos": [46, 0],
                             "size": [0, 210]},
                 [hgroup(36, "MiddleLeft"), {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]),
        ]),
        node("Shadow", rect(pos=(470, -30), size=(70, 210)), [image("Inventory/Shade", color="#0E1220C0")], active=False),
    ])
    craft_page = node("CraftPage", stretch(), [
        {"type": "InventoryCraftController", "content": f"{craft_path}/Queue/Scroll/Content",
         "scroll": f"{craft_path}/Queue/Scroll", "shadow": f"{craft_path}/Queue/Shadow", "infoPrefab": "CraftInfoPopUp",
         "craftPrefab": "CraftQueueInfoPopUp", "itemsEmptyPrefab": "CraftQueueEmpty", "itemsPrefab": "CraftQueueCell",
         "textCraftItems": f"{craft_path}/Queue/Title", "textNameItems": f"{craft_path}/ItemsTitle"}], [
        queue,
        panel_title("ItemsTitle", (-150, 360), "Items"),
        vscroll("Grid", rect(pos=(0, -185), size=(1040, 1030)), f"{craft_path}/Grid/Content",
                [grid((220, 220), (36, 30), 4)]),
    ])
    slots = node("Slots", rect(pos=(0, 570), size=(1040, 320)), [image("UI/Panel_Dark", sliced=True)], [
        node("Title", rect(pos=(-150, 118), size=(700, 60)),
             [label("<b>Battle slots</b>", 44, GOLD, "Left"), {"type": "LocalizedText", "LocalizationKey": "PopUps.Inventory.SlotsLabelText"}]),
        node("Row", rect(pos=(0, -28), size=(1000, 230)), [hgroup(30)]),
    ])
    item_panel = node("ItemPanel", rect(pos=(0, -175), size=(1040, 1100)), [{"type": "CanvasGroup"}], [
        panel_title("Title", (-150, 515), "Items"),
        vscroll("Scroll", rect(pos=(0, -40), size=(1040, 1010)), f"{items_path}/ItemPanel/Scroll/Content",
                [grid((220, 220), (36, 30), 4)]),
    ])
    choice_panel = node("ChoicePanel", rect(pos=(0, -175), size=(1040, 1100)), [{"type": "CanvasGroup"}], [
        node("Back", stretch((0, 200, 0, 100)), [image("UI/Panel_Dark", color="#FFFFFFA0", sliced=True)]),
        node("Text", rect(pos=(0, 330), size=(900, 140)), [label("Tap a slot to put the item there", 46, "#FFFFFF", "Center", True)]),
        node("Glow", rect(pos=(0, 30), size=(380, 380)), [image("Map/Glow", color="#F2C95A90")]),
        node("Chosen", rect(pos=(0, 30), size=(220, 220)), [], []),
    ], active=False)
    items_page = node("ItemsPage", stretch(), [
        {"type": "InventorySpellController", "infoPrefab": "InventoryItemInfoPopUp", "emptyPrefab": "BattleItemEmpty",
         "itemPrefab": "BattleItemUI", "scroll": f"{items_path}/ItemPanel/Scroll", "itemPanel": f"{items_path}/ItemPanel",
         "choicePanel": f"{items_path}/ChoicePanel", "itemPanelCanvas": f"{items_path}/ItemPanel",
         "choicePanelCanvas": f"{items_path}/ChoicePanel", "contentDeck": f"{items_path}/Slots/Row",
         "contentAll": f"{items_path}/ItemPanel/Scroll/Content", "contentChoice": f"{items_path}/ChoicePanel/Chosen",
         "textNameItems": f"{items_path}/ItemPanel/Title", "textChoicePanel": f"{items_path}/ChoicePanel/Text"}],
        [slots, item_panel, choice_panel])
    materials_page = node("MaterialsPage", stretch(), [], [
        vscroll("Scroll", rect(pos=(0, 0), size=(1040, 1470)), f"{P}/MaterialsPage/Scroll/Content",
                [grid((170, 220), (36, 24), 5)], pad_top=20),
    ])
    pages = node("Pages", rect(pos=(0, -195), size=(1040, 1470)), [], [craft_page, items_page, materials_page])
    safe = node("SafeArea", stretch(), [{"type": "SafeArea"}], [
        {"template": "TopBar", "name": "TopBar"},
        node("Title", rect(pos=(0, 722), size=(700, 100)), [label("<b>Inventory</b>", 72, GOLD)]),
        close_button("CloseBTN", (470, 718), R, "InventoryPopUpController", "OnCloseButtonClick", 96),
        node("Tabs", rect(pos=(0, 610), size=(1040, 120)), [], [
            tab(R, "CraftBTN", -345, "OnCraftButtonClick", "Craft"),
            tab(R, "ItemsBTN", 0, "OnItemsButtonClick", "Items"),
            tab(R, "MaterialsBTN", 345, "OnMaterialsButtonClick", "Materials"),
        ]),
        pages,
    ])
    T = f"{S}/Tabs"
    ctl = {"type": "InventoryPopUpController", "antiTapPanel": f"{R}/AntiTapPanel", "textNameInventory": f"{S}/Title",
           "craftPrefab": "BattleItemUI", "materialsPrefab": "ResourceItemUI", "craftPanel": craft_path,
           "itemsPanel": items_path, "materialsPanel": f"{P}/MaterialsPage", "craftContent": f"{craft_path}/Grid/Content",
           "materialsContent": f"{P}/MaterialsPage/Scroll/Content", "craftBTN": f"{T}/CraftBTN", "itemsBTN": f"{T}/ItemsBTN",
           "materialsBTN": f"{T}/MaterialsBTN", "craftBTNText": f"{T}/CraftBTN/Face/Text",
           "itemsBTNText": f"{T}/ItemsBTN/Face/Text", "materialsBTNText": f"{T}/MaterialsBTN/Face/Text"}
    children = [node("BG", stretch(), [image("Map/Popup_Back", ray=True, sliced=True)]), safe, anti_tap()]
    root = canvas_root(R, ctl, children)
    return root


def main():
    write("BattleItemUI", item_cell())
    write("BattleItemEmpty", empty_cell())
    write("CraftQueueCell", queue_cell())
    write("CraftQueueEmpty", queue_empty())
    write("ItemInfoPopUp", item_info("ItemInfoPopUp", False))
    write("InventoryItemInfoPopUp", item_info("InventoryItemInfoPopUp", True))
    write("CraftInfoPopUp", craft_info())
    write("CraftQueueInfoPopUp", craft_queue_info())
    write("InventoryPopUp", inventory())


if __name__ == "__main__":
    main()
