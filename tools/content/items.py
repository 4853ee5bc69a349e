# Battle items: (name, kind, fields, emblem, colour, title, description)
# Descriptions use {0}, {1}, ... for the numbers of the item's positive fields, in the order
# damage, effect power, effect moves (attack) or heal, buff, buff moves, immortal moves, immunity
# moves (defence).

def mats(**kw):
    return [dict(craftingMaterial=k, count=v) for k, v in kw.items()]

ATTACK_DEFAULTS = dict(effectPower=0, effectMoves=0, damageType="Fire", attackPattern="Default", attackTargetCount=0)
DEFENCE_DEFAULTS = dict(healValue=0, healTarget="Target", buffValue=0, buffMoves=0, buffTarget="Target",
                        immortalMoves=0, immortalTarget="Target", immunityMoves=0, immunityTarget="Target",
                        removePoison=False, removeFrost=False, removeFire=False, removeLightning=False,
                        removeTarget="Target")

ITEMS = [
    # ---------------- attack ----------------
    ("Fire_Flask", "ItemAttack", dict(coinsCost=60, gemCost=6, craftingMaterials=mats(Herbs=2, FireStone=1), rankUnlock=1,
        productionTime=60, maxBattleCapacity=2, damage=4, effectPower=1, effectMoves=2, damageType="Fire"),
     "potion", "#e0702c", "Fire Flask", "Shatters on the target for {0} damage and sets it burning ({1}) for {2} moves."),
    ("Frost_Shard", "ItemAttack", dict(coinsCost=90, gemCost=9, craftingMaterials=mats(IceStone=2, IronShard=1), rankUnlock=2,
        productionTime=120, maxBattleCapacity=2, damage=3, effectPower=1, effectMoves=1, damageType="Frost", attackPattern="Cross"),
     "shard", "#4fb6e0", "Frost Shard", "Bursts over a cross of enemies: {0} damage each, and they freeze for {2} move."),
    ("Venom_Dart", "ItemAttack", dict(coinsCost=80, gemCost=8, craftingMaterials=mats(SnakeFang=2, WoodenPlank=1), rankUnlock=3,
        productionTime=90, maxBattleCapacity=2, damage=2, effectPower=2, effectMoves=3, damageType="Poison",
        attackPattern="Random", attackTargetCount=2),
     "fang", "#5cb63f", "Venom Darts", "Three darts: {0} damage each and poison of {1} per move for {2} moves."),
    ("Iron_Bolas", "ItemAttack", dict(coinsCost=120, gemCost=10, craftingMaterials=mats(IronShard=2, Rope=2), rankUnlock=4,
        productionTime=150, maxBattleCapacity=1, damage=6, attackPattern="LineVertical"),
     "ring", "#8a96a6", "Iron Bolas", "Whirls down a column of enemies, dealing {0} damage to each."),
    ("Thunder_Orb", "ItemAttack", dict(coinsCost=160, gemCost=14, craftingMaterials=mats(LightningStone=2, Rope=1), rankUnlock=5,
        productionTime=180, maxBattleCapacity=1, damage=5, effectPower=1, effectMoves=1, damageType="Lightning",
        attackPattern="LineHorizontal"),
     "bolt", "#7a5cc8", "Thunder Orb", "Rolls along a row: {0} damage to each enemy, and the stunned stay stunned for {2} move."),
    ("Star_Fall", "ItemAttack", dict(coinsCost=400, gemCost=30, craftingMaterials=mats(StarDust=2, MagicPaper=2), rankUnlock=12,
        productionTime=420, maxBattleCapacity=1, damage=8, damageType="Lightning", attackPattern="Random", attackTargetCount=4),
     "star", "#f0d060", "Star Fall", "Calls falling stars on the target and four more enemies: {0} damage each."),
    ("Dragon_Breath", "ItemAttack", dict(coinsCost=600, gemCost=45, craftingMaterials=mats(DragonHorn=1, FireStone=3, DragonBlood=1),
        rankUnlock=15, productionTime=600, maxBattleCapacity=1, damage=10, effectPower=3, effectMoves=2, damageType="Fire",
        attackPattern="All"),
     "flame", "#c8322c", "Dragon Breath", "Engulfs every enemy: {0} damage, then a fire of {1} for {2} moves."),
    ("Blood_Hex", "ItemAttack", dict(coinsCost=700, gemCost=50, craftingMaterials=mats(BloodStone=2, MagicPaper=1, FineSteel=1),
        rankUnlock=18, productionTime=720, maxBattleCapacity=1, damage=12, effectPower=2, effectMoves=3, damageType="Poison"),
     "skull", "#9e2a4a", "Blood Hex", "A dreadful curse on one enemy: {0} damage and {1} poison per move for {2} moves."),
    # ---------------- defence ----------------
    ("Healing_Salve", "ItemDefence", dict(coinsCost=50, gemCost=5, craftingMaterials=mats(Herbs=3, Clover=1), rankUnlock=1,
        productionTime=60, maxBattleCapacity=3, healValue=6),
     "potion", "#d84a5a", "Healing Salve", "Restores {0} health to one of your cards."),
    ("Purifying_Draught", "ItemDefence", dict(coinsCost=70, gemCost=7, craftingMaterials=mats(Clover=2, SunlightShard=1), rankUnlock=3,
        productionTime=90, maxBattleCapacity=2, immunityMoves=1, removePoison=True, removeFire=True),
     "drop", "#e6c34a", "Purifying Draught", "Washes poison and fire from one card and keeps it immune for {0} move."),
    ("War_Horn", "ItemDefence", dict(coinsCost=110, gemCost=10, craftingMaterials=mats(WoodenPlank=2, FineSteel=1, Rope=1), rankUnlock=4,
        productionTime=150, maxBattleCapacity=2, buffValue=3, buffMoves=2, buffTarget="All"),
     "horn", "#c9a23a", "War Horn", "Every card on your side gains {0} strength for {1} moves."),
    ("Grove_Balm", "ItemDefence", dict(coinsCost=140, gemCost=12, craftingMaterials=mats(Herbs=2, FineWood=2, ButterflyWing=1), rankUnlock=6,
        productionTime=200, maxBattleCapacity=2, healValue=4, healTarget="All"),
     "leaf", "#3f9e6a", "Grove Balm", "Restores {0} health to every card on your side."),
    ("Iron_Ward", "ItemDefence", dict(coinsCost=220, gemCost=18, craftingMaterials=mats(FineSteel=2, IronShard=2), rankUnlock=8,
        productionTime=300, maxBattleCapacity=1, immortalMoves=1),
     "shield", "#8a96a6", "Iron Ward", "One card cannot fall for {0} move, whatever strikes it."),
    ("Sunlit_Aegis", "ItemDefence", dict(coinsCost=300, gemCost=24, craftingMaterials=mats(SunlightShard=2, HarpyFeather=1), rankUnlock=10,
        productionTime=360, maxBattleCapacity=1, immunityMoves=2, immunityTarget="All", removePoison=True, removeFrost=True,
        removeFire=True, removeLightning=True, removeTarget="All"),
     "sun", "#f2c230", "Sunlit Aegis", "Clears every element from your side and keeps it immune for {0} moves."),
    ("Phoenix_Feather", "ItemDefence", dict(coinsCost=500, gemCost=40, craftingMaterials=mats(HarpyFeather=2, DragonBlood=1, StarDust=1),
        rankUnlock=14, productionTime=540, maxBattleCapacity=1, healValue=8, buffValue=5, buffMoves=3, removeFrost=True,
        removeLightning=True),
     "feather", "#ff8a3d", "Phoenix Feather", "Restores {0} health, adds {1} strength for {2} moves and thaws frost and stun."),
    ("Unicorn_Tear", "ItemDefence", dict(coinsCost=800, gemCost=60, craftingMaterials=mats(UnicornHorn=1, ButterflyWing=2), rankUnlock=20,
        productionTime=900, maxBattleCapacity=1, healValue=10, healTarget="All", immortalMoves=1, immortalTarget="All"),
     "heart", "#f0a0d0", "Unicorn Tear", "Restores {0} health to your whole side, and none of your cards can fall for {1} move."),
]
