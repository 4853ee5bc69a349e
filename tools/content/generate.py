#!/usr/bin/env python3
"""Writes Runemarch's authored content: the configuration assets (assets/config), the card and item
text tables (assets/localization/Hero.csv, Unit.csv, Boss.csv, Item.csv) and the card, item, shop,
gate and background entries of assets/sprites/manifest.json. Run from anywhere; it is deterministic.
The roster lives in cards.py and items.py; the campaign and the economy are below."""
import json, math, os, struct, sys

sys.path.insert(0, os.path.dirname(__file__))
from cards import ABILITIES, CARDS
from items import ITEMS, ATTACK_DEFAULTS, DEFENCE_DEFAULTS

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONFIG = os.path.join(ROOT, "assets", "config")
LOC = os.path.join(ROOT, "assets", "localization")

MATERIALS = ["Herbs", "WoodenPlank", "IronShard", "Rope", "FireStone", "IceStone", "SnakeFang", "MagicPaper",
             "FineSteel", "FineWood", "Clover", "ButterflyWing", "LightningStone", "BloodStone", "SunlightShard",
             "DragonHorn", "StarDust", "HarpyFeather", "DragonBlood", "UnicornHorn"]
RES = {n: i for i, n in enumerate(["Experience", "Coin", "Gem", "CardsIncome", "CardsIncomeMax", "SummonChip",
       "EpicHeroSummonChip", "EpicUnitSummonChip", "Stamina", "Soulstone", "GreatSoulstone", "SkipTicket"] + MATERIALS +
       ["FreeSummonChip"])}

# ---------------------------------------------------------------- global numbers
GLOBAL = dict(startCoins=600, skipCraftGems=1, cardLongTapDelay=0.45, maxCardLevel=50, strengthMultiplier=1.07,
              cardStageLevel=[10, 20, 30, 40],
              startDeckCardsIds=["Arthur", "Skeleton_Default", "Archer_Default", "Bat_Default"],
              baseExpValue=10, rarityExpAdditionValue=[10, 25, 60, 150, 400], expMultCoefficient=1.12,
              priceMultCoefficient=1.5,
              evolvePrice=[dict(priceItems=[dict(resourceType="Coin", resourceAmount=a), dict(resourceType=s, resourceAmount=b)])
                           for a, s, b in [(800, "Soulstone", 2), (3000, "Soulstone", 5), (10000, "GreatSoulstone", 3),
                                           (25000, "GreatSoulstone", 8)]],
              rankBaseExpValue=100, rankExpMultCoefficient=1.15, maxRank=40, staminaRegenBaseValue=300,
              cardsSlotsBuyAmount=5, slotGemsPrice=50,
              whiteColor=[1, 1, 1, 1], greenColor=[0.27, 0.82, 0.32, 1], redColor=[0.9, 0.22, 0.2, 1])

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]

def curve(s, level):
    if level < 0: level = 1
    level = min(level, GLOBAL["maxCardLevel"])
    if int(s) == 0: return 0.0
    if level == 1: return s
    p = f32(GLOBAL["strengthMultiplier"] ** level)
    lin = (level + s) - 1
    return lin if lin > p * s else p * s

def strength_power(s, level, rarity):
    return math.floor(curve(s + rarity - 1, level))

CARD = {c[0]: c for c in CARDS}
PATTERN_MULT = {"All": 5, "Cross": 4, "LineVertical": 2, "LineHorizontal": 3, "Default": 1}

def effect_power(v, level):
    return math.floor(curve(v, level))

def card_power(name, level, rarity, chain=()):
    """The game's deck power rating of a card (same steps as the card power rules)."""
    if name in chain: return 0
    c = CARD[name]
    f = float(strength_power(c[6], level, rarity))
    pat = c[4]
    f *= min(c[5] + 1, 5) if pat == "Random" else PATTERN_MULT[pat]
    if c[3] == "Range": f *= 1.5
    kept = {}
    abilities = list(c[9]) + [a for k, a in enumerate(c[10]) if GLOBAL["cardStageLevel"][k] <= level]
    for a in abilities:
        kept[ABILITIES[a][0]] = ABILITIES[a][1]
    if "Buff" in kept:
        b = kept["Buff"]
        v = effect_power(int(b["buffValue"]), level) if b["buffValueTypes"] == "Integer" else b["buffValue"]
        f += v / max(1, b["turns"]) + b["buffTurns"]
    if "Debuff" in kept:
        d = kept["Debuff"]
        v = effect_power(int(d["debuffValue"]), level) if d["debuffValueTypes"] == "Integer" else d["debuffValue"]
        f += v / max(1, d["turns"])
    if "Effect" in kept:
        e = kept["Effect"]
        t = max(1, e["effectTurns"])
        f += {"Poison": t * effect_power(e["effectDamage"], level), "Frost": 2 * t}.get(e["damageTypes"], t)
    if "Heal" in kept:
        h = kept["Heal"]
        f += effect_power(h["healValue"], level) // max(1, h["healTurns"])
    if "Resurrection" in kept:
        r = kept["Resurrection"]
        n = r["resurrectionCount"] if r["resurrectionCount"] > 0 else -1
        f += 5 if r["target"] == "Self" else (16 if n > 8 else 2 * n)
    if "Summoning" in kept:
        sm = kept["Summoning"]
        sc = sm["summonCard"]
        f += card_power(sc, level, CARD[sc][2], chain + (name,)) // max(1, sm["summonTurns"])
    if "Transformation" in kept:
        tc = kept["Transformation"]["transformationCard"]
        f = (f + card_power(tc, level, CARD[tc][2], chain + (name,))) * 0.5
    return math.floor(f)

def max_level(rarity):
    st = GLOBAL["cardStageLevel"]
    return st[rarity - 1] - 1 if rarity - 1 < len(st) else GLOBAL["maxCardLevel"]

# ---------------------------------------------------------------- campaign
EPISODES = [
    # key, background, enemy pool (weakest first), boss
    ("Cellars", ["Rat_Default", "Cave_Moth", "Slime_Green", "Beetle_Shellback", "Bat_Default", "Skeleton_Default",
                 "Cellar_Spider"], "Rat_king_Boss"),
    ("Thornwood", ["Wolf_Grey", "Spiderling_Default", "Thorn_Sprite", "Villager_Cursed", "Banner_Bearer",
                   "Bramble_Archer", "Moss_Druid", "Wolf_Alpha"], "Thornmother_Boss"),
    ("Saltmarsh", ["Frog_Toxic", "Leech_Bog", "Snake_Marsh", "Crab_Shell", "Will_o_Wisp", "Bog_Witch"], "Bog_Hydra_Boss"),
    ("CinderPeaks", ["Imp_Ember", "Ash_Cultist", "Salamander_Red", "Dragon_Egg", "Stone_Gargoyle", "Magma_Golem",
                     "Pyre_Mage"], "Cinder_Tyrant_Boss"),
    ("Frostfang", ["Snow_Owl", "Wolf_Frost", "Ice_Archer", "Ice_Wraith", "Glacier_Knight", "Yeti_Elder"], "Frost_Matron_Boss"),
    ("Stormspire", ["Storm_Hawk", "Grave_Priest", "Storm_Shaman", "Thunder_Ram", "Dawn_Paladin", "Storm_Wyvern"],
     "Storm_Colossus_Boss"),
]
LEVEL_COUNTS = [5, 11, 11, 11, 11, 11]
# Enemy card level at the first and the last ordinary level of each episode, and the rarity floor.
LEVEL_RANGE = [(1, 2), (2, 7), (3, 11), (5, 15), (8, 20), (10, 27)]

def tutorial_decks():
    R, Mo = "Rat_Default", "Cave_Moth"
    # Level 0, the scripted first battle: fixed order; rats at field positions 0, 1 and 4 (and after
    # it, so that a rat stands at 4 when the skeleton's lesson reads the field again).
    d0 = [(R, 2), (Mo, 2), (R, 3), (Mo, 1), (R, 2)]
    d1 = [(R, 3), (Mo, 2), ("Slime_Green", 1)]
    d2 = [(R, 2), (Mo, 2), ("Beetle_Shellback", 1), (R, 1), ("Slime_Green", 1)]
    d3 = [("Bat_Default", 1), (R, 2), ("Slime_Green", 2), (Mo, 2), ("Skeleton_Default", 1)]
    d4 = [("Rat_king_Boss", 1), (R, 4), ("Cellar_Spider", 1), ("Beetle_Shellback", 1)]
    return [(False, [(n, c, 1, min(CARD[n][2], 2)) for n, c in d]) for d in (d0, d1, d2, d3)] + \
           [(False, [(n, c, 2, CARD[n][2]) for n, c in d4])]

def target_power(g):
    return 22 * 1.072 ** g

def fit_deck(names, lo, target, boss=None):
    """Enemy entries from card names (in deal order) at the lowest common level from `lo` up whose
    power reaches `target`; each card stops at its rarity's highest level."""
    for level in range(lo, GLOBAL["maxCardLevel"] + 1):
        entries = []
        if boss:
            entries.append((boss, 1, min(level + 2, max_level(CARD[boss][2])), CARD[boss][2]))
        for name in names:
            rar = CARD[name][2]
            lv = min(level, max_level(rar))
            if entries and entries[-1][0] == name and entries[-1][2] == lv:
                entries[-1] = (name, entries[-1][1] + 1, lv, rar)
            else:
                entries.append((name, 1, lv, rar))
        if deck_power(entries) >= target:
            return entries
    return entries

def build_decks():
    decks = tutorial_decks()
    g = sum(1 for _ in decks)
    floor = deck_power(decks[3][1])
    for e in range(1, len(EPISODES)):
        key, pool, boss = EPISODES[e]
        lo = LEVEL_RANGE[e][0]
        n = LEVEL_COUNTS[e]
        for i in range(n):
            last = i == n - 1
            count = 6 + (i * 3) // n
            # The pool widens as the episode goes on; the newest card kinds come in small numbers.
            avail = pool[: max(2, 1 + (len(pool) * (i + 2)) // (n + 1))]
            names = [avail[(k * 5 + i) % len(avail)] for k in range(count - (1 if last else 0))]
            names.sort(key=lambda x: avail.index(x))
            target = 1.6 * floor if last else max(target_power(g), floor)
            for extra in range(6):
                # a deck that tops out below its target gets more of the episode's strongest card so far
                more = sorted(names + [avail[-1]] * extra, key=lambda x: avail.index(x))
                entries = fit_deck(more, lo, target, boss if last else None)
                if deck_power(entries) >= target:
                    break
            if not last:
                floor = max(floor, deck_power(entries))
            decks.append((not last, entries))
            g += 1
    return decks

def deck_power(entries):
    return sum(card_power(n, lv, r) * c for n, c, lv, r in entries)

def level_loot(g, e, i, boss):
    v = [0] * 33
    v[RES["Experience"]] = 20 + 6 * g
    v[RES["Coin"]] = 60 + 12 * g + (100 if boss else 0)
    v[RES["Gem"]] = [15, 10, 10, 5][g] if g < 4 else (25 if boss else 5)
    v[RES["CardsIncome"]] = 1
    v[RES["CardsIncomeMax"]] = 1 if g < 5 else 2
    v[RES["SummonChip"]] = 100 if boss else 10
    if boss and e % 2 == 1: v[RES["EpicHeroSummonChip"]] = 1
    if i == 5: v[RES["EpicUnitSummonChip"]] = 1
    if i in (3, 8): v[RES["Stamina"]] = 5
    if e >= 1 and i % 3 == 2: v[RES["Soulstone"]] = 1
    if boss and e >= 2: v[RES["GreatSoulstone"]] = 1
    if i == 7: v[RES["SkipTicket"]] = 1
    # Each episode yields its own materials, and the common ones everywhere.
    ep_mats = [["Herbs", "WoodenPlank", "Rope", "Clover"],
               ["Herbs", "FineWood", "ButterflyWing", "WoodenPlank", "Clover"],
               ["SnakeFang", "Herbs", "MagicPaper", "Rope", "HarpyFeather"],
               ["FireStone", "IronShard", "FineSteel", "DragonHorn", "BloodStone"],
               ["IceStone", "FineSteel", "SunlightShard", "UnicornHorn", "StarDust"],
               ["LightningStone", "StarDust", "DragonBlood", "HarpyFeather", "UnicornHorn", "MagicPaper"]][e]
    for k in range(2 if g < 5 else 3):
        m = ep_mats[(i + k) % len(ep_mats)]
        v[RES[m]] += 1 + (i % 2) + (e // 2)
    return v

def stamina_cost(g, e, boss):
    if g < 4: return [2, 2, 3, 3][g]
    return 4 + max(0, e - 1) + (2 if boss else 0)

# ---------------------------------------------------------------- drop tables (levels counted from 1)
def drop_tables(level_starts):
    units, heroes = {}, {}
    def add(table, name, lvl):
        table.setdefault(name, []).append(lvl)
    # The first battles give rats (fodder for the first level-up) and one slime.
    for lvl in (1, 2, 4): add(units, "Rat_Default", lvl)
    add(units, "Slime_Green", 3)
    for lvl in (5,): add(units, "Beetle_Shellback", lvl); add(units, "Cellar_Spider", lvl)
    for e in range(1, len(EPISODES)):
        key, pool, boss = EPISODES[e]
        first = level_starts[e] + 1
        n = LEVEL_COUNTS[e]
        for i in range(n):
            lvl = first + i
            # two or three of the episode's cards seen so far can drop on each level
            avail = pool[: max(2, 1 + (len(pool) * (i + 2)) // (n + 1))]
            for k in range(2):
                add(units, avail[(i + k * 2) % len(avail)], lvl)
    # earlier episodes' cards keep dropping a little later on
    add(units, "Bat_Default", 7); add(units, "Skeleton_Default", 9); add(units, "Archer_Default", 6)
    hero_levels = {"Mirela_Thornweaver": [11, 16], "Brakka_Stonehand": [16, 22], "Selwyn_Frostwarden": [27, 44],
                   "Ignar_Ashbringer": [33, 38], "Oren_Lightkeeper": [38, 49], "Ysra_Stormcaller": [55, 60],
                   "Vashka_Bonecaller": [60], "Arthur": [14]}
    for n, ls in hero_levels.items():
        for l in ls: add(heroes, n, l)
    return units, heroes

# ---------------------------------------------------------------- ranks, prices, shop, gates
def ranks():
    rows = []
    for r in range(1, GLOBAL["maxRank"] + 1):
        gems = 0 if r == 1 else 10 + 2 * r
        chips = 0 if r == 1 else 1
        epic_hero = 1 if r % 5 == 0 else 0
        epic_unit = 1 if r % 3 == 0 else 0
        stamina = min(20 + (r - 1), 60)
        hero_slots = 3 + r // 4
        unit_slots = 15 + r
        rows.append(dict(values=[gems, chips, epic_hero, epic_unit, stamina, hero_slots, unit_slots]))
    return rows

GATES = [
    # name, timer, background, shadow, image shadow, odds, card filter
    ("Daily", "TypeViolet", [0.36, 0.22, 0.55], [0.2, 0.1, 0.33], [0.1, 0.05, 0.2], [60, 28, 10, 2, 0]),
    ("Unit", "TypeGray", [0.2, 0.45, 0.3], [0.1, 0.25, 0.15], [0.05, 0.12, 0.08], [0, 55, 32, 10, 3]),
    ("Hero", "TypeGray", [0.6, 0.35, 0.15], [0.35, 0.2, 0.08], [0.18, 0.1, 0.04], [0, 50, 35, 12, 3]),
    ("Elemental", "TypeViolet", [0.15, 0.3, 0.6], [0.08, 0.15, 0.35], [0.04, 0.08, 0.18], [0, 50, 35, 12, 3]),
]
SUMMON_PRICES = {"Daily": (20, 180), "Unit": (30, 270), "Hero": (60, 540), "Elemental": (45, 400)}

def gate_cards(gate, odds):
    out = []
    for c in CARDS:
        name, lst, rar = c[0], c[1], c[2]
        if odds[rar - 1] <= 0: continue
        if name == "Cave_Moth": continue  # a tutorial dummy, never handed out
        if gate == "Hero" and lst == "Heroes": out.append(name)
        elif gate in ("Daily", "Unit") and lst == "Units": out.append(name)
        elif gate == "Elemental" and lst == "Units" and any(ABILITIES[a][0] == "Effect" for a in c[9]): out.append(name)
    return out

GEM_PACKS = [("Gems_Pile", "10_gems", 10, "Disabled"), ("Gems_Sack", "35_gems", 35, "Disabled"),
             ("Gems_Bag", "120_gems", 120, "TypeMostPopular"), ("Gems_Box", "250_gems", 250, "Disabled"),
             ("Gems_Chest", "700_gems", 700, "Disabled"), ("Gems_Wagon", "1500_gems", 1500, "TypeBestValue")]
COIN_PACKS = [("Coins_Pouch", 10, 500, "Disabled"), ("Coins_Purse", 45, 2500, "TypeMostPopular"),
              ("Coins_Strongbox", 150, 9000, "TypeBestValue")]

def prices():
    p = [dict(id="Revive", currency="Gem", price="25", product="Revive", amount="1", other=""),
         dict(id="Restore_Stamina", currency="Gem", price="20", product="Resource", amount="1", other="Stamina"),
         dict(id="Increase_Cards_Gap", currency="Gem", price="50", product="Resource", amount="5", other="Cards_Gap"),
         dict(id="Add_Deck", currency="Gem", price="100", product="Resource", amount="1", other="Add_Deck")]
    for g in GATES:
        one, ten = SUMMON_PRICES[g[0]]
        p.append(dict(id=f"Summon_{g[0]}_1", currency="Gem", price=str(one), product="Summon", amount="1", other=""))
        p.append(dict(id=f"Summon_{g[0]}_2", currency="Gem", price=str(ten), product="Summon", amount="10", other=""))
    for i, store, n, _ in GEM_PACKS:
        p.append(dict(id=i, currency="Money", price=store, product="Gem", amount=str(n), other=""))
    for i, cost, n, _ in COIN_PACKS:
        p.append(dict(id=i, currency="Gem", price=str(cost), product="Coin", amount=str(n), other=""))
    return p

# ---------------------------------------------------------------- writing
written = []

def write(rel, obj):
    path = os.path.join(CONFIG, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")
    written.append(path)

def card_type(c):
    if c[1] == "Heroes": return "Hero"
    if c[1] == "Bosses" or c[0] == "Cinder_Tyrant_Risen": return "Boss"
    return "Unit"

def main():
    # fresh folder each time (only json files this tool writes live there)
    for d, _, files in os.walk(CONFIG):
        for fn in files:
            if fn.endswith(".json"): os.remove(os.path.join(d, fn))

    for name, (kind, fields) in ABILITIES.items():
        write(f"abilities/{name}.json", dict(name=name, type=kind + "AbilityObject", **fields))

    lists = {"Heroes": [], "Units": [], "Bosses": [], "Transformations": []}
    for c in CARDS:
        name, lst, rar, atk, pat, tc, st, mres, resist, start, opened = c[:11]
        lists[lst].append(name)
        write(f"cards/{lst.lower()}/{name}.json", dict(
            name=name, type="CardData", complete=True, cardName=name, cardImage=name, rarityType=f"R{rar}",
            cardType=card_type(c), attackType=atk, attackPattern=pat, attackTargetCount=tc, strength=st,
            maxResurrectionCount=mres, poisonResistance="P" in resist, freezeResistance="F" in resist,
            fireResistance="I" in resist, lightningResistance="L" in resist,
            startPassiveAbility=start, openPassiveAbility=opened))
    write("Heroes.json", dict(name="Heroes", type="Heroes", heroes=lists["Heroes"]))
    write("Units.json", dict(name="Units", type="Units", units=lists["Units"]))
    write("Bosses.json", dict(name="Bosses", type="Bosses", bosses=lists["Bosses"]))
    write("Transformations.json", dict(name="Transformations", type="Transformations", units=lists["Transformations"]))

    for name, kind, fields, *_ in ITEMS:
        full = dict(ATTACK_DEFAULTS if kind == "ItemAttack" else DEFENCE_DEFAULTS)
        full.update(fields)
        common = ["coinsCost", "gemCost", "craftingMaterials", "rankUnlock", "productionTime", "maxBattleCapacity"]
        obj = dict(name=name, type=kind, complete=True, itemName=name, itemImage="Item_" + name)
        for k in common: obj[k] = full.pop(k)
        obj.update(full)
        write(f"items/{name}.json", obj)
    write("Items.json", dict(name="Items", type="Items", items=[i[0] for i in ITEMS]))

    decks = build_decks()
    dnames = []
    for idx, (rnd, entries) in enumerate(decks):
        dn = f"Dungeon_{idx:02d}"
        dnames.append(dn)
        write(f"dungeons/{dn}.json", dict(name=dn, type="DungeonData", dungeonID=idx, randomPosition=rnd,
              dungeonCards=[dict(name=n, count=c, level=lv, rarityType=f"R{r}") for n, c, lv, r in entries]))
    write("Dungeons.json", dict(name="Dungeons", type="Dungeons", dungeonData=dnames))

    enames, starts, g = [], [], 0
    for e, (key, pool, boss) in enumerate(EPISODES):
        n = LEVEL_COUNTS[e]
        starts.append(g)
        top_down = e % 2 == 1
        # The map: each episode is one 1080 x 1920 region of a tall world map, the first at the
        # bottom. Its levels wind up the region between the title plate and the navigation bar;
        # three path dots lie in each gap.
        span = 1050 if n > 5 else 900
        zigzag = [-320, 0, 320, 0]
        pos = []
        for i in range(n):
            t = i / (n - 1)
            x = zigzag[(i + e) % 4]
            y = round((-span / 2 + span * t) * (-1 if top_down else 1) - 30, 1)
            pos.append([x, y])
        dots = []
        for i in range(n - 1):
            a, b = pos[i], pos[i + 1]
            for k in (1, 2, 3):
                dots.append([round(a[0] + (b[0] - a[0]) * k / 4, 1), round(a[1] + (b[1] - a[1]) * k / 4, 1)])
        en = f"Episode_{e}_{key}"
        enames.append(en)
        write(f"episodes/{en}.json", dict(name=en, type="CampaignEpisode", levelsIDs=list(range(g, g + n)),
              background=f"Backgrounds/{key}", buildTopToDown=top_down, levelsPositions=pos, dotsPositions=dots,
              mapPosition=[0, 4800 - 1920 * e]))
        g += n
    write("Campaign.json", dict(name="Campaign", type="Campaign", episodes=enames))

    loot, g = [], 0
    for e, n in enumerate(LEVEL_COUNTS):
        for i in range(n):
            boss = i == n - 1
            loot.append(dict(StaminaCost=stamina_cost(g, e, boss), LootResources=level_loot(g, e, i, boss)))
            g += 1
    write("DungeonInfo.json", dict(name="DungeonInfo", type="DungeonInfo", level=list(range(len(loot))), loot=loot))

    units, heroes = drop_tables(starts)
    write("UnitsInfo.json", dict(name="UnitsInfo", type="UnitsInfo",
          dropInfo=[dict(id=k, dropsOutLevels=sorted(v)) for k, v in units.items()]))
    write("HeroesInfo.json", dict(name="HeroesInfo", type="HeroesInfo",
          dropInfo=[dict(id=k, dropsOutLevels=sorted(v)) for k, v in heroes.items()]))

    write("GlobalSettings.json", dict(name="GlobalSettings", type="GlobalConfig", **GLOBAL))
    write("RanksConfig.json", dict(name="RanksConfig", type="RanksConfig", ranks=ranks()))
    write("PricesInfo.json", dict(name="PricesInfo", type="PricesInfo", prices=prices()))
    write("ShopConfig.json", dict(name="ShopConfig", type="ShopConfig", panels=["Gem", "Coin", "Resource"],
          panelsColor=[[0.25, 0.78, 0.91, 1], [0.95, 0.76, 0.19, 1], [0.55, 0.85, 0.4, 1]],
          gemPanels=[dict(id=i, ribbonType=r) for i, _, _, r in GEM_PACKS],
          coinPanels=[dict(id=i, ribbonType=r) for i, _, _, r in COIN_PACKS],
          resourcesPanels=[dict(id="Restore_Stamina", ribbonType="Disabled"),
                           dict(id="Increase_Cards_Gap", ribbonType="TypeMostPopular"),
                           dict(id="Add_Deck", ribbonType="Disabled")]))
    panels = []
    for gname, timer, bg, sh, ish, odds in GATES:
        pool = f"Pool_{gname}"
        write(f"pools/{pool}.json", dict(name=pool, type="SummonCard", chance=odds, cards=gate_cards(gname, odds)))
        panels.append(dict(namePanel=gname, backgroundColor=bg + [1], shadowColor=sh + [1], imageShadowColor=ish + [1],
                           timerType=timer, summonList=[pool]))
    write("SummoningConfig.json", dict(name="SummoningConfig", type="SummoningConfig", summoningPanels=panels))

    write_texts()
    write_manifest()
    for idx, (rnd, entries) in enumerate(decks):
        print(f"level {idx:2d} power {deck_power(entries):8.1f} cards {sum(c for _, c, _, _ in entries)}", file=sys.stderr)
    print(f"wrote {len(written)} configuration files", file=sys.stderr)

def csv_cell(t):
    return '"' + t.replace('"', "'") + '"' if ("," in t or '"' in t) else t

def write_texts():
    tables = {"Hero": [], "Unit": [], "Boss": []}
    for c in CARDS:
        name, title, desc, story = c[0], c[11], c[12], c[13]
        t = tables[card_type(c)]
        t += [(f"Name.{name}", title), (f"Desc.{name}", desc), (f"Story.{name}", story)]
    items = []
    for name, kind, fields, emblem, colour, title, desc in ITEMS:
        items += [(f"Name.{name}", title), (f"Desc.{name}", desc)]
    tables["Item"] = items
    for tname, rows in tables.items():
        with open(os.path.join(LOC, tname + ".csv"), "w") as f:
            f.write("Key,English\n")
            for k, v in rows:
                f.write(f"{k},{csv_cell(v)}\n")

def _match(text, open_at):
    """Index of the bracket closing the one at open_at (strings respected)."""
    depth, i, in_str = 0, open_at, False
    while i < len(text):
        ch = text[i]
        if in_str:
            if ch == "\\": i += 1
            elif ch == '"': in_str = False
        elif ch == '"': in_str = True
        elif ch in "[{": depth += 1
        elif ch in "]}":
            depth -= 1
            if depth == 0: return i
        i += 1
    raise ValueError("unbalanced manifest")

def _one_line(e):
    return "{ " + json.dumps(e, separators=(", ", ": "))[1:-1] + " }"

def _insert_entries(text, list_open, entries, indent):
    """Appends one-line JSON entries at the end of the list whose '[' is at list_open."""
    if not entries: return text
    close = _match(text, list_open)
    body = text[list_open + 1:close]
    lines = ",\n".join(indent + _one_line(e) for e in entries)
    head = body.rstrip()
    sep = "," if head.strip() else ""
    tail_ws = "\n" + indent[:-2]
    return text[:list_open + 1] + head + sep + "\n" + lines + tail_ws + text[close:]

def write_manifest():
    """Adds this content's sprite entries to the art manifest in its own one-line style, leaving every
    other entry as it is (entries already present are kept)."""
    path = os.path.join(ROOT, "assets", "sprites", "manifest.json")
    with open(path) as f:
        text = f.read()
    m = json.loads(text)
    have = {c["image"] for c in m["cardPortraits"]["cards"]}
    new_cards = [dict(image=c[0], rarity=c[2]) for c in CARDS if c[0] not in have]
    at = text.index("[", text.index('"cards"', text.index('"cardPortraits"')))
    text = _insert_entries(text, at, new_cards, "      ")

    gate_look = {"Daily": ("hourglass", "#9b6bff"), "Unit": ("crossedSwords", "#3dcc84"), "Hero": ("crown", "#ff8a3d"),
                 "Elemental": ("pentacle", "#4a8fe0")}
    gates = []
    for gname, *_ in GATES:
        em, col = gate_look[gname]
        gates += [dict(name=gname, emblem=em, color=col), dict(name=gname + "_Shadow", emblem=em, color="#1a1f30")]
    bg_look = {"Cellars": ("#4a4038", "tower"), "Thornwood": ("#2f5a32", "leaf"), "Saltmarsh": ("#3c5a58", "wave"),
               "CinderPeaks": ("#6a2a1a", "flame"), "Frostfang": ("#5a7a9a", "snowflake"), "Stormspire": ("#3a3468", "bolt")}
    wanted = {
        "": [dict(name="Item_" + n, emblem=em, color=col) for n, _, _, em, col, _, _ in ITEMS],
        "ResourcesIcons": [dict(name=i, emblem="gem", color="#3fc8e8") for i, *_ in GEM_PACKS] +
                          [dict(name=i, emblem="coin", color="#f2c230") for i, *_ in COIN_PACKS] +
                          [dict(name="Add_Deck", emblem="cards", color="#8a93a0", mark="plus")],
        "Summons": gates,
        "Backgrounds": [dict(name=k, emblem=em, color=col) for k, (col, em) in bg_look.items()],
    }
    for folder, icons in wanted.items():
        m = json.loads(text)
        sets = [s for s in m["iconSets"] if s["folder"] == folder]
        if sets:
            names = {i["name"] for i in sets[0]["icons"]}
            icons = [i for i in icons if i["name"] not in names]
            # find that set's "icons" list in the text
            sets_open = text.index("[", text.index('"iconSets"'))
            pos = sets_open
            key = '"folder": ' + json.dumps(folder)
            while True:
                pos = text.index(key, pos + 1)
                if text[pos + len(key)] in ",\n }": break
            at = text.index("[", text.index('"icons"', pos))
            text = _insert_entries(text, at, icons, "        ")
        else:
            sets_open = text.index("[", text.index('"iconSets"'))
            block = ('{\n      "folder": ' + json.dumps(folder) + ',\n      "size": 256,\n      "style": "plain",\n'
                     '      "icons": [\n' + ",\n".join("        " + _one_line(i) for i in icons) +
                     '\n      ]\n    }')
            close = _match(text, sets_open)
            head = text[sets_open + 1:close].rstrip()
            text = text[:sets_open + 1] + head + ",\n    " + block + "\n  " + text[close:]
    json.loads(text)  # still valid
    with open(path, "w") as f:
        f.write(text)

if __name__ == "__main__":
    main()
