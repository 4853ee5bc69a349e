/*
 * Turns JSON configuration texts into a linked set of assets. ReadConfigFolder gathers the .json
 * files and hands them to ReadConfigFiles, which works in passes: it makes one asset per file so
 * that the names are known, fills the fields through the reader that Types() holds for each type,
 * then applies the authoring rules and checks the summon gates. Readers take keys through Obj,
 * whose conversions record a problem in the shared Ctx, and the first problem ends the reading.
 * The caller gets an error or a whole set, not a partly filled one. Assets refer to each other by
 * raw pointer, so the set must outlive their use.
 */
#include "data/ConfigJson.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "campaign/summoning/SummonRoll.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/ItemData.h"
#include "data/PassiveAbility.h"
#include "platform/system/Log.h"

namespace runemarch {

using json = nlohmann::json;
using platform::engine::Vec2;

// The field part is left out for errors about a whole file. A missing strength reads as: path:
// field "strength": is missing.
std::string ConfigError::Text() const {
    std::string t = file + ": ";
    if (!field.empty()) t += "field \"" + field + "\": ";
    return t + message;
}

// The set takes ownership and the returned pointer stays valid as long as the set lives. The asset
// must not be null, because Find reads the name of each entry.
ConfigAsset* ConfigAssetSet::Add(std::unique_ptr<ConfigAsset> asset) {
    ConfigAsset* raw = asset.get();
    owned_.push_back(std::move(asset));
    objects_.push_back(raw);
    return raw;
}

// Searches in the order of adding and ignores the type. Names are unique only inside a family, so
// when a card and an item share a name, the one added first is returned.
ConfigAsset* ConfigAssetSet::Find(std::string_view name) const {
    for (ConfigAsset* a : objects_)
        if (a->name == name) return a;
    return nullptr;
}

namespace {
// A function-local static, so the list is built on first use and does not depend on the start-up
// order of other globals.
std::vector<std::shared_ptr<ConfigAssetSet>>& Retained() {
    static std::vector<std::shared_ptr<ConfigAssetSet>> sets;
    return sets;
}
}  // namespace

// Holding the shared pointer keeps the raw pointers into the set valid after its other owners let
// go. A null set is ignored.
void ConfigAssetSet::Retain(std::shared_ptr<ConfigAssetSet> set) {
    if (set) Retained().push_back(std::move(set));
}
// Drops the references held here. A set that nobody else shares is destroyed with its assets, so
// raw pointers into it must no longer be in use.
void ConfigAssetSet::ReleaseAll() { Retained().clear(); }

namespace {

// --- families of referable assets (names are unique inside a family) ---

template <class T> constexpr const char* kFamily = "";
// These texts serve error messages and also identify the family: ReadConfigFiles compares the
// pointers that FamilyOf returns. Keep each text different, because the language lets equal
// literals share one address, which would merge two families.
template <> constexpr const char* kFamily<CardData> = "card definition (CardData)";
template <> constexpr const char* kFamily<PassiveAbility> = "ability definition";
template <> constexpr const char* kFamily<ItemData> = "item (ItemAttack or ItemDefence)";
template <> constexpr const char* kFamily<DungeonData> = "enemy deck (DungeonData)";
template <> constexpr const char* kFamily<CampaignEpisode> = "episode (CampaignEpisode)";
template <> constexpr const char* kFamily<SummonCard> = "card pool (SummonCard)";

// Tests by dynamic_cast, so a derived type counts as its base: ItemAttack and ItemDefence land in
// one family and may not share a name. A null result means that the asset belongs to no family and
// its name need not be unique.
const char* FamilyOf(const ConfigAsset* a) {
    if (dynamic_cast<const CardData*>(a)) return kFamily<CardData>;
    if (dynamic_cast<const PassiveAbility*>(a)) return kFamily<PassiveAbility>;
    if (dynamic_cast<const ItemData*>(a)) return kFamily<ItemData>;
    if (dynamic_cast<const DungeonData*>(a)) return kFamily<DungeonData>;
    if (dynamic_cast<const CampaignEpisode*>(a)) return kFamily<CampaignEpisode>;
    if (dynamic_cast<const SummonCard*>(a)) return kFamily<SummonCard>;
    return nullptr;
}

// Nothing inside the text is escaped; the result is meant for messages, not for writing JSON.
std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.push_back('"');
    quoted.append(s);
    quoted.push_back('"');
    return quoted;
}

// Built from the enum's own name table, so the messages follow when a value is added there.
template <class E>
std::string AllowedNames() {
    std::string t;
    for (const auto& e : EnumNames<E>::table) t += (t.empty() ? "" : ", ") + std::string(e.name);
    return t;
}

std::string KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a flag";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a decimal number";
        // Signed and unsigned whole numbers both end up here, since the parser keeps them as two
        // separate kinds.
        default: return "a number";
    }
}

// What the conversions share while one asset is read: where it came from, where to put an error,
// and all assets by name.
struct Ctx {
    std::string file;
    // A reference to the one slot owned by ReadConfigFiles, so an error recorded deep inside
    // nested objects is seen by the outermost caller.
    std::optional<ConfigError>& error;
    // One name can map to several assets of different families, hence a list for each name.
    const std::map<std::string, std::vector<ConfigAsset*>, std::less<>>& byName;

    // Keeps the first error and drops later ones, so the reported field is the one where reading
    // went wrong. It returns false so that a conversion can record and give up in one statement. A
    // reader that returns false without coming through here would leave the caller with neither
    // assets nor an error.
    bool Fail(const std::string& field, const std::string& message) {
        if (!error) error = ConfigError{file, field, message};
        return false;
    }

    // Turns a name into a pointer to an asset of type T. It relies on every asset having been
    // created before any field is read, so the order of files does not matter and assets may refer
    // to each other in a circle. On failure the output keeps its old value.
    template <class T>
    bool Resolve(const json& v, const std::string& field, T*& out, bool allowNull) {
        if (v.is_null()) {
            // Null is accepted only where the caller can use an empty entry, such as a card's
            // ability lists.
            if (allowNull) {
                out = nullptr;
                return true;
            }
            return Fail(field, std::string("expected the name of a ") + kFamily<T> + ", found null");
        }
        if (!v.is_string()) return Fail(field, std::string("expected the name of a ") + kFamily<T> + ", found " + KindOf(v));
        const std::string& name = v.get_ref<const std::string&>();
        T* found = nullptr;
        // Assets of other families with the same name are passed over by the cast. Inside the
        // family names are unique, so the first match is the only one.
        if (auto it = byName.find(name); it != byName.end())
            for (ConfigAsset* a : it->second)
                if (auto* t = dynamic_cast<T*>(a)) {
                    found = t;
                    break;
                }
        if (!found) return Fail(field, "refers to " + Quote(name) + ", which is no " + kFamily<T>);
        out = found;
        return true;
    }
};

// Scalar conversions of one JSON value.
bool AsInt(Ctx& c, const json& v, const std::string& field, int32_t& out) {
    // The unsigned case must come first, because is_number_integer is also true for unsigned
    // values. The parser stores 5 as unsigned and -5 as signed.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        // Compared before narrowing: 2147483647 passes, while 2147483648 is refused instead of
        // turning into a negative number.
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return c.Fail(field, "the whole number is too large");
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        // Values that are not negative were handled above, so for parsed files it is the lower
        // limit that matters here: -2147483648 is the last value accepted.
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return c.Fail(field, "the whole number is out of range");
        out = static_cast<int32_t>(i);
        return true;
    }
    // Decimals are refused and not rounded, even when they are whole: 5.0 is stored as a decimal
    // number and fails here.
    return c.Fail(field, "expected a whole number, found " + KindOf(v));
}

// Accepts whole and decimal numbers alike. Success means that the value is finite, which AsFloat
// builds on.
bool AsDouble(Ctx& c, const json& v, const std::string& field, double& out) {
    if (!v.is_number()) return c.Fail(field, "expected a number, found " + KindOf(v));
    out = v.get<double>();
    if (!std::isfinite(out)) return c.Fail(field, "the number is out of range");
    return true;
}

bool AsFloat(Ctx& c, const json& v, const std::string& field, float& out) {
    double d = 0;
    if (!AsDouble(c, v, field, d)) return false;
    // A finite double can still lie outside the range of a float, and such a conversion is
    // undefined, so the size is checked before the cast. 1e39 is refused here, for example.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return c.Fail(field, "the number is out of range");
    out = static_cast<float>(d);
    return true;
}

// Accepts a value either by its name or by its number. Both go through the enum's lookup, so a
// number that the enum does not define is refused just like an unknown name. The output is written
// only on success.
template <class E>
bool AsEnum(Ctx& c, const json& v, const std::string& field, E& out) {
    std::optional<E> e;
    if (v.is_string()) e = EnumFromString<E>(v.get_ref<const std::string&>());
    else if (v.is_number_integer()) e = EnumFromValue<E>(v.get<int64_t>());
    else return c.Fail(field, "expected one of " + AllowedNames<E>() + ", found " + KindOf(v));
    // dump() prints the value as it would stand in JSON, so a wrong name shows up in quotes and a
    // wrong number without them.
    if (!e) return c.Fail(field, "expected one of " + AllowedNames<E>() + ", found " + v.dump());
    out = *e;
    return true;
}

bool AsColor(Ctx& c, const json& v, const std::string& field, Color& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        return c.Fail(field, "expected a colour [red, green, blue] or [red, green, blue, alpha]");
    // The last entry is the alpha used when only three numbers are given: [1, 0, 0] becomes (1, 0,
    // 0, 1).
    float p[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i)
        if (!AsFloat(c, v[i], field + "[" + std::to_string(i) + "]", p[i])) return false;
    out = Color(p[0], p[1], p[2], p[3]);
    return true;
}

// The two parts are converted straight into the output, so if y is wrong, x has already been
// changed. That does no harm here because a failed read throws the whole set away.
bool AsVec2(Ctx& c, const json& v, const std::string& field, Vec2& out) {
    if (!v.is_array() || v.size() != 2) return c.Fail(field, "expected a point [x, y]");
    return AsFloat(c, v[0], field + "[0]", out.x) && AsFloat(c, v[1], field + "[1]", out.y);
}

// One JSON object being read: fields are taken by key, and keys never taken are reported.
class Obj {
public:
    // Keeps references to the context and the JSON object, so both must outlive this reader. The
    // prefix is the path of the object inside its file and is empty for the asset itself.
    Obj(Ctx& c, const json& j, std::string prefix) : c_(c), j_(j), prefix_(std::move(prefix)) {}

    // Builds the path shown in errors. With the prefix dungeonCards[2], the key count becomes
    // dungeonCards[2].count.
    std::string Field(std::string_view key) const {
        return prefix_.empty() ? std::string(key) : prefix_ + "." + std::string(key);
    }
    Ctx& ctx() { return c_; }

    // The value of a key; nullptr when absent (an error unless optional).
    const json* Get(const char* key, bool optional) {
        // The key is marked as taken even when it is absent or its value turns out wrong. Finish
        // depends on this mark, so each field has to be fetched through Get and not from the JSON
        // directly.
        used_.insert(key);
        auto it = j_.find(key);
        if (it == j_.end()) {
            if (!optional) c_.Fail(Field(key), "is missing");
            return nullptr;
        }
        return &*it;
    }

    // The pattern of the scalar readers: an absent optional key succeeds and leaves the output as
    // it was, so the default in the asset's class stays. For an absent required key Get has
    // already recorded the error, and the false returned here just passes it on.
    bool Int(const char* key, int32_t& out, bool optional = false) {
        const json* v = Get(key, optional);
        return v ? AsInt(c_, *v, Field(key), out) : optional;
    }
    bool Float(const char* key, float& out, bool optional = false) {
        const json* v = Get(key, optional);
        return v ? AsFloat(c_, *v, Field(key), out) : optional;
    }
    // Unlike the other readers, flags are optional unless the caller says otherwise, so a file may
    // leave out the ones that keep their default.
    bool Bool(const char* key, bool& out, bool optional = true) {
        const json* v = Get(key, optional);
        if (!v) return optional;
        // Only true and false count as flags; 0 and 1 are refused.
        if (!v->is_boolean()) return c_.Fail(Field(key), "expected true or false, found " + KindOf(*v));
        out = v->get<bool>();
        return true;
    }
    bool Str(const char* key, std::string& out, bool optional = false) {
        const json* v = Get(key, optional);
        if (!v) return optional;
        if (!v->is_string()) return c_.Fail(Field(key), "expected a text, found " + KindOf(*v));
        out = v->get<std::string>();
        return true;
    }
    template <class E>
    bool Enum(const char* key, E& out, bool optional = false) {
        const json* v = Get(key, optional);
        return v ? AsEnum(c_, *v, Field(key), out) : optional;
    }
    bool ColorField(const char* key, Color& out, bool optional = false) {
        const json* v = Get(key, optional);
        return v ? AsColor(c_, *v, Field(key), out) : optional;
    }
    bool Vec2Field(const char* key, Vec2& out, bool optional = false) {
        const json* v = Get(key, optional);
        return v ? AsVec2(c_, *v, Field(key), out) : optional;
    }
    // The key itself must be present in every case. allowNull decides whether its value may be
    // null, which is different from leaving the key out.
    template <class T>
    bool Ref(const char* key, T*& out, bool allowNull = false) {
        const json* v = Get(key, false);
        return v && c_.Resolve(*v, Field(key), out, allowNull);
    }

    // A list whose entries are read one by one by `each` (value, field path).
    bool List(const char* key, bool optional, const std::function<bool(const json&, const std::string&)>& each) {
        const json* v = Get(key, optional);
        if (!v) return optional;
        if (!v->is_array()) return c_.Fail(Field(key), "expected a list, found " + KindOf(*v));
        for (size_t i = 0; i < v->size(); ++i)
            if (!each((*v)[i], Field(key) + "[" + std::to_string(i) + "]")) return false;
        return true;
    }
    bool IntList(const char* key, std::vector<int32_t>& out, bool optional = false) {
        // Clearing first means that an absent optional list ends up empty, whereas an absent
        // optional scalar keeps its default. The other typed list readers do the same.
        out.clear();
        return List(key, optional, [&](const json& v, const std::string& f) {
            int32_t x = 0;
            if (!AsInt(c_, v, f, x)) return false;
            out.push_back(x);
            return true;
        });
    }
    bool FloatList(const char* key, std::vector<float>& out, bool optional = false) {
        out.clear();
        return List(key, optional, [&](const json& v, const std::string& f) {
            float x = 0;
            if (!AsFloat(c_, v, f, x)) return false;
            out.push_back(x);
            return true;
        });
    }
    bool DoubleList(const char* key, std::vector<double>& out, bool optional = false) {
        out.clear();
        return List(key, optional, [&](const json& v, const std::string& f) {
            double x = 0;
            if (!AsDouble(c_, v, f, x)) return false;
            out.push_back(x);
            return true;
        });
    }
    bool Vec2List(const char* key, std::vector<Vec2>& out, bool optional = false) {
        out.clear();
        return List(key, optional, [&](const json& v, const std::string& f) {
            Vec2 x;
            if (!AsVec2(c_, v, f, x)) return false;
            out.push_back(x);
            return true;
        });
    }
    // With allowNull a null entry is kept as nullptr and not dropped, so the positions of the
    // entries after it do not shift. Lists whose index carries a meaning, such as
    // openPassiveAbility, depend on that.
    template <class T>
    bool RefList(const char* key, std::vector<T*>& out, bool allowNull, bool optional) {
        out.clear();
        return List(key, optional, [&](const json& v, const std::string& f) {
            T* x = nullptr;
            if (!c_.Resolve(v, f, x, allowNull)) return false;
            out.push_back(x);
            return true;
        });
    }
    // A list of objects, each read by `each` into a new element.
    template <class R>
    bool ObjList(const char* key, std::vector<R>& out, bool optional, const std::function<bool(Obj&, R&)>& each) {
        // Each entry gets an Obj of its own with the entry's path as prefix, so nested lists
        // report paths like evolvePrice[1].priceItems[0].resourceType.
        out.clear();
        return List(key, optional, [&](const json& v, const std::string& f) {
            if (!v.is_object()) return c_.Fail(f, "expected an object, found " + KindOf(v));
            Obj o(c_, v, f);
            // Value-initialised, so fields that the callback leaves alone hold the type's defaults
            // or zero.
            R r{};
            // Finish runs for every entry, so a misspelt key inside a nested object is caught as
            // well. The element joins the list only after both checks pass.
            if (!each(o, r) || !o.Finish()) return false;
            out.push_back(std::move(r));
            return true;
        });
    }

    // Reports the first key that no field took.
    bool Finish() {
        // Without this test a recorded error could be passed over by a reader that ignored a false
        // result.
        if (c_.error) return false;
        // Catches misspelt optional keys, which would otherwise silently leave the default in
        // place. The JSON type used keeps its keys sorted, so the first unknown key in
        // alphabetical order is the one reported.
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!used_.count(it.key())) return c_.Fail(Field(it.key()), "is not a field of this asset");
        return true;
    }

private:
    Ctx& c_;
    const json& j_;
    std::string prefix_;
    // Names of the keys asked for so far, whether or not they were found.
    std::set<std::string, std::less<>> used_;
};

// --- per type ---

using R = GameSetting::RarityType;

// The readers below share this form: && stops at the first field that fails, and the arguments
// after the name say whether it may be left out (true for optional). A new field must be added
// here too, or Finish refuses files that contain it. Both ability lists may be absent and may
// contain null entries.
bool ReadCard(Obj& o, CardData& a) {
    return o.Bool("complete", a.complete) && o.Str("cardName", a.cardName) && o.Str("cardImage", a.cardImage) &&
           o.Enum("rarityType", a.rarityType) && o.Enum("cardType", a.cardType) && o.Enum("attackType", a.attackType) &&
           o.Enum("attackPattern", a.attackPattern) && o.Int("attackTargetCount", a.attackTargetCount, true) &&
           o.Int("strength", a.strength) && o.Int("maxResurrectionCount", a.maxResurrectionCount, true) &&
           o.Bool("poisonResistance", a.poisonResistance) && o.Bool("freezeResistance", a.freezeResistance) &&
           o.Bool("fireResistance", a.fireResistance) && o.Bool("lightningResistance", a.lightningResistance) &&
           o.RefList("startPassiveAbility", a.startPassiveAbility, true, true) &&
           o.RefList("openPassiveAbility", a.openPassiveAbility, true, true);
}

// cardBuffID may be left out, which gives an empty list, but a null entry inside it is an error,
// unlike in a card's ability lists.
bool ReadBuff(Obj& o, BuffAbilityObject& a) {
    return o.Enum("targetType", a.targetType) && o.Enum("inflictType", a.inflictType) && o.Int("turns", a.turns) &&
           o.Float("buffValue", a.buffValue) && o.Float("maxBuffValue", a.maxBuffValue, true) &&
           o.Enum("buffValueTypes", a.buffValueTypes) && o.Enum("buffAttackType", a.buffAttackType) &&
           o.Int("buffTurns", a.buffTurns) && o.Enum("buffDamageType", a.buffDamageType) &&
           o.RefList("cardBuffID", a.cardBuffID, false, true);
}

bool ReadDebuff(Obj& o, DebuffAbilityObject& a) {
    return o.Int("turns", a.turns) && o.Float("debuffValue", a.debuffValue) &&
           o.Enum("debuffValueTypes", a.debuffValueTypes) && o.Enum("debuffAttackType", a.debuffAttackType) &&
           o.Int("debuffTurns", a.debuffTurns) && o.Enum("debuffDamageType", a.debuffDamageType) &&
           o.RefList("cardBuffID", a.cardBuffID, false, true);
}

bool ReadEffect(Obj& o, EffectAbilityObject& a) {
    return o.Int("effectTurns", a.effectTurns) && o.Int("effectDamage", a.effectDamage) &&
           o.Enum("effectTypes", a.effectTypes) && o.Enum("damageTypes", a.damageTypes);
}

bool ReadHeal(Obj& o, HealAbilityObject& a) {
    return o.Int("healTurns", a.healTurns) && o.Int("healValue", a.healValue) && o.Enum("target", a.target) &&
           o.Enum("healAttackType", a.healAttackType) && o.Enum("healDamageType", a.healDamageType) &&
           o.RefList("cardHealID", a.cardHealID, false, true);
}

bool ReadResurrection(Obj& o, ResurrectionAbilityObject& a) {
    return o.Int("resurrectionTurns", a.resurrectionTurns) && o.Int("resurrectionCount", a.resurrectionCount) &&
           o.Enum("target", a.target) && o.Enum("resurrectionAttackType", a.resurrectionAttackType) &&
           o.Enum("resurrectionDamageType", a.resurrectionDamageType) &&
           o.RefList("cardResurrectionID", a.cardResurrectionID, false, true);
}

// The card is required and may not be null. It may be defined in a file that is read later than
// this one.
bool ReadSummoning(Obj& o, SummoningAbilityObject& a) {
    return o.Ref("summonCard", a.summonCard) && o.Int("summonCount", a.summonCount) && o.Int("summonTurns", a.summonTurns);
}

bool ReadTransformation(Obj& o, TransformationAbilityObject& a) {
    return o.Ref("transformationCard", a.transformationCard) && o.Int("transformationTurns", a.transformationTurns);
}

// Reads the fields that both item kinds share. It does not call Finish, because the caller still
// has its own fields to take from the same Obj.
bool ReadItemCommon(Obj& o, ItemData& a) {
    return o.Bool("complete", a.complete) && o.Str("itemName", a.itemName) && o.Str("itemImage", a.itemImage) &&
           o.Int("coinsCost", a.coinsCost) && o.Int("gemCost", a.gemCost) &&
           o.ObjList<ItemCraftingMaterials>("craftingMaterials", a.craftingMaterials, true,
                                            [](Obj& m, ItemCraftingMaterials& r) {
                                                if (!m.Enum("craftingMaterial", r.craftingMaterial) ||
                                                    !m.Int("count", r.count))
                                                    return false;
                                                const int v = EnumValue(r.craftingMaterial);
                                                // The enum lookup accepts each resource it knows,
                                                // but only the range 12 to 31 may be used for
                                                // crafting. Value 11 is refused and 12 passes. If
                                                // the enum is renumbered, these limits have to move
                                                // with it.
                                                if (v < 12 || v > 31)
                                                    return m.ctx().Fail(m.Field("craftingMaterial"),
                                                                        "must be a crafting material (Herbs to UnicornHorn)");
                                                return true;
                                            }) &&
           o.Int("rankUnlock", a.rankUnlock) && o.Float("productionTime", a.productionTime) &&
           o.Int("maxBattleCapacity", a.maxBattleCapacity);
}

// The shared part runs first on the same Obj, so Finish later sees the keys taken by both halves.
bool ReadItemAttack(Obj& o, ItemAttack& a) {
    return ReadItemCommon(o, a) && o.Int("damage", a.damage) && o.Int("effectPower", a.effectPower) &&
           o.Int("effectMoves", a.effectMoves) && o.Enum("damageType", a.damageType) &&
           o.Enum("attackPattern", a.attackPattern) && o.Int("attackTargetCount", a.attackTargetCount, true);
}

bool ReadItemDefence(Obj& o, ItemDefence& a) {
    return ReadItemCommon(o, a) && o.Int("healValue", a.healValue) && o.Enum("healTarget", a.healTarget) &&
           o.Int("buffValue", a.buffValue) && o.Int("buffMoves", a.buffMoves) && o.Enum("buffTarget", a.buffTarget) &&
           o.Int("immortalMoves", a.immortalMoves) && o.Enum("immortalTarget", a.immortalTarget) &&
           o.Int("immunityMoves", a.immunityMoves) && o.Enum("immunityTarget", a.immunityTarget) &&
           o.Bool("removePoison", a.removePoison) && o.Bool("removeFrost", a.removeFrost) &&
           o.Bool("removeFire", a.removeFire) && o.Bool("removeLightning", a.removeLightning) &&
           o.Enum("removeTarget", a.removeTarget);
}

bool ReadDungeon(Obj& o, DungeonData& a) {
    return o.Int("dungeonID", a.dungeonID, true) && o.Bool("randomPosition", a.randomPosition) &&
           o.ObjList<DeckCard>("dungeonCards", a.dungeonCards, false, [](Obj& e, DeckCard& d) {
               // Set before reading, because groupType is optional: cards in an enemy deck belong
               // to the enemy group unless the file says otherwise.
               d.groupType = GameSetting::GroupTypes::Enemy;
               return e.Str("name", d.name) && e.Int("count", d.count) && e.Int("level", d.level) &&
                      e.Enum("rarityType", d.rarityType) && e.Enum("groupType", d.groupType, true) &&
                      e.Int("exp", d.exp, true);
           });
}

bool ReadEpisode(Obj& o, CampaignEpisode& a) {
    return o.IntList("levelsIDs", a.levelsIDs) && o.Str("background", a.background, true) &&
           o.Bool("buildTopToDown", a.buildTopToDown) && o.Vec2List("levelsPositions", a.levelsPositions) &&
           o.Vec2List("dotsPositions", a.dotsPositions, true) && o.Vec2Field("mapPosition", a.mapPosition, true);
}

// The loot values are read into a temporary list because the target has a fixed size, while a JSON
// list can have any length.
bool ReadDungeonInfo(Obj& o, DungeonInfo& a) {
    return o.IntList("level", a.level, true) &&
           o.ObjList<DungeonInfoItem>("loot", a.loot, false, [](Obj& e, DungeonInfoItem& row) {
               std::vector<int32_t> values;
               if (!e.Int("StaminaCost", row.StaminaCost) || !e.IntList("LootResources", values)) return false;
               // This check has to come before the copy: a longer list would write past the end of
               // the row, and a shorter one would leave the remaining resources at zero without
               // notice.
               if (values.size() != row.LootResources.size())
                   return e.ctx().Fail(e.Field("LootResources"),
                                       "needs one value per resource (33), found " + std::to_string(values.size()));
               std::copy(values.begin(), values.end(), row.LootResources.begin());
               return true;
           });
}

// Shared by HeroesInfo and UnitsInfo, whose files both keep their rows under dropInfo.
bool ReadDropTable(Obj& o, std::vector<DropInfo>& table) {
    return o.ObjList<DropInfo>("dropInfo", table, false, [](Obj& e, DropInfo& d) {
        return e.Str("id", d.id) && e.IntList("dropsOutLevels", d.dropsOutLevels);
    });
}

// The result is kept in ok rather than returned at once, because one list still needs a length
// check after the fields are read.
bool ReadGlobalConfig(Obj& o, GlobalConfig& a) {
    bool ok = o.Int("startCoins", a.startCoins) && o.Int("skipCraftGems", a.skipCraftGems) &&
              o.Float("cardLongTapDelay", a.cardLongTapDelay) && o.Int("maxCardLevel", a.maxCardLevel) &&
              o.Float("strengthMultiplier", a.strengthMultiplier) && o.IntList("cardStageLevel", a.cardStageLevel) &&
              o.RefList("startDeckCardsIds", a.startDeckCardsIds, false, false) &&
              o.Float("baseExpValue", a.baseExpValue) && o.FloatList("rarityExpAdditionValue", a.rarityExpAdditionValue) &&
              o.Float("expMultCoefficient", a.expMultCoefficient) &&
              o.Float("priceMultCoefficient", a.priceMultCoefficient) &&
              o.ObjList<ResourcesPrice>("evolvePrice", a.evolvePrice, false, [](Obj& e, ResourcesPrice& bill) {
                  return e.ObjList<ResourcePriceItem>("priceItems", bill.priceItems, false, [](Obj& i, ResourcePriceItem& r) {
                      if (!i.Enum("resourceType", r.resourceType) || !i.Int("resourceAmount", r.resourceAmount)) return false;
                      // COUNT has a name and a value in the enum, so the lookup lets it through
                      // and it must be refused separately.
                      if (r.resourceType == GameSetting::ResourceType::COUNT)
                          return i.ctx().Fail(i.Field("resourceType"), "COUNT is not a resource");
                      return true;
                  });
              }) &&
              o.Float("rankBaseExpValue", a.rankBaseExpValue) &&
              o.Float("rankExpMultCoefficient", a.rankExpMultCoefficient) && o.Int("maxRank", a.maxRank) &&
              o.Float("staminaRegenBaseValue", a.staminaRegenBaseValue) &&
              o.Int("cardsSlotsBuyAmount", a.cardsSlotsBuyAmount) && o.Int("slotGemsPrice", a.slotGemsPrice) &&
              o.ColorField("whiteColor", a.whiteColor) && o.ColorField("greenColor", a.greenColor) &&
              o.ColorField("redColor", a.redColor);
    // Tested only when all fields were read; after a failure the list may be empty simply because
    // reading stopped before it.
    if (ok && a.rarityExpAdditionValue.size() != 5)
        return o.ctx().Fail(o.Field("rarityExpAdditionValue"),
                            "needs one value per rarity (5), found " + std::to_string(a.rarityExpAdditionValue.size()));
    return ok;
}

// Each row is a plain list in which the position gives the meaning, in the order named by the
// message below. The length check keeps a short row from passing; it cannot notice two swapped
// values.
bool ReadRanks(Obj& o, RanksConfig& a) {
    return o.ObjList<RanksConfig::RankItem>("ranks", a.ranks, false, [](Obj& e, RanksConfig::RankItem& row) {
        if (!e.IntList("values", row.values)) return false;
        if (row.values.size() != RanksConfig::kValuesPerRank)
            return e.ctx().Fail(e.Field("values"), "needs seven values (gems, summon chips, epic hero chips, epic unit "
                                                   "chips, stamina maximum, hero slots, unit slots), found " +
                                                       std::to_string(row.values.size()));
        return true;
    });
}

// price and amount are read as texts, so a bare number in the file is refused: "5" is accepted and
// 5 is not.
bool ReadPrices(Obj& o, PricesInfo& a) {
    return o.ObjList<PriceInfo>("prices", a.prices, false, [](Obj& e, PriceInfo& p) {
        return e.Str("id", p.id) && e.Enum("currency", p.currency) && e.Str("price", p.price) &&
               e.Enum("product", p.product) && e.Str("amount", p.amount) && e.Str("other", p.other, true);
    });
}

// The key is passed in because three lists of the shop have the same form.
bool ReadShopTiles(Obj& o, const char* key, std::vector<ShopResourcesItem>& out) {
    return o.ObjList<ShopResourcesItem>(key, out, false, [](Obj& e, ShopResourcesItem& t) {
        return e.Str("id", t.id) && e.Enum("ribbonType", t.ribbonType, true);
    });
}

// panels and panelsColor hold bare values and not objects, so they use List directly. The entries
// are appended without clearing first, which works because the asset has just been made and its
// lists start empty.
bool ReadShop(Obj& o, ShopConfig& a) {
    bool ok = o.List("panels", false, [&](const json& v, const std::string& f) {
        ShopResourcesPanel p{};
        if (!AsEnum(o.ctx(), v, f, p)) return false;
        a.panels.push_back(p);
        return true;
    });
    return ok && o.List("panelsColor", false, [&](const json& v, const std::string& f) {
        Color c;
        if (!AsColor(o.ctx(), v, f, c)) return false;
        a.panelsColor.push_back(c);
        return true;
    }) && ReadShopTiles(o, "gemPanels", a.gemPanels) && ReadShopTiles(o, "coinPanels", a.coinPanels) &&
           ReadShopTiles(o, "resourcesPanels", a.resourcesPanels);
}

// The colours and the timer type keep their defaults when absent, but summonList must be present
// and each entry must name a card pool. Whether a gate can give a card is checked later in
// ReadConfigFiles, once the pools themselves are filled.
bool ReadSummoningConfig(Obj& o, SummoningConfig& a) {
    return o.ObjList<SummoningPanels>("summoningPanels", a.summoningPanels, false, [](Obj& e, SummoningPanels& g) {
        return e.Str("namePanel", g.namePanel) && e.ColorField("backgroundColor", g.backgroundColor, true) &&
               e.ColorField("shadowColor", g.shadowColor, true) &&
               e.ColorField("imageShadowColor", g.imageShadowColor, true) && e.Enum("timerType", g.timerType, true) &&
               e.RefList("summonList", g.summonList, false, false);
    });
}

bool ReadSummonCard(Obj& o, SummonCard& a) {
    return o.DoubleList("chance", a.chance) && o.RefList("cards", a.cards, false, false);
}

// A template because the list's element type decides which family RefList looks in. Null entries
// are refused, so code that walks these lists finds a card in every place.
template <class L>
bool ReadCardList(Obj& o, const char* key, L& list) {
    return o.RefList(key, list, false, false);
}

// The known types: how to make one and how to read its fields.
struct TypeInfo {
    // Makes an empty asset, before any field is known.
    std::function<std::unique_ptr<ConfigAsset>()> make;
    // Fills an asset that came from make of the same entry; any other asset would be cast to the
    // wrong type.
    std::function<bool(Obj&, ConfigAsset&)> read;
};

// Pairs the maker and the reader of one type. The static_cast holds because ReadConfigFiles looks
// up the reader by the asset's own type name, which leads back to the entry that made it.
template <class T>
TypeInfo Type(bool (*read)(Obj&, T&)) {
    return {[] { return std::make_unique<T>(); }, [read](Obj& o, ConfigAsset& a) { return read(o, static_cast<T&>(a)); }};
}

// Built once, on the first call. Each key is the value of "type" in a file and must also equal
// what AssetType() of the class returns: ReadConfigFiles searches by that name in its second pass
// and does not check for a miss. To add a type, write its reader and enter it here.
const std::map<std::string, TypeInfo, std::less<>>& Types() {
    static const std::map<std::string, TypeInfo, std::less<>> types = [] {
        std::map<std::string, TypeInfo, std::less<>> t;
        t["CardData"] = Type<CardData>(ReadCard);
        t["BuffAbilityObject"] = Type<BuffAbilityObject>(ReadBuff);
        t["DebuffAbilityObject"] = Type<DebuffAbilityObject>(ReadDebuff);
        t["EffectAbilityObject"] = Type<EffectAbilityObject>(ReadEffect);
        t["HealAbilityObject"] = Type<HealAbilityObject>(ReadHeal);
        t["ResurrectionAbilityObject"] = Type<ResurrectionAbilityObject>(ReadResurrection);
        // There are no fields to read, so Finish refuses any key besides name and type. The plus
        // turns the lambda into the plain function pointer that Type takes.
        t["SpellBlockAbilityObject"] = Type<SpellBlockAbilityObject>(+[](Obj&, SpellBlockAbilityObject&) { return true; });
        t["SummoningAbilityObject"] = Type<SummoningAbilityObject>(ReadSummoning);
        t["TransformationAbilityObject"] = Type<TransformationAbilityObject>(ReadTransformation);
        t["ItemAttack"] = Type<ItemAttack>(ReadItemAttack);
        t["ItemDefence"] = Type<ItemDefence>(ReadItemDefence);
        t["Items"] = Type<Items>(+[](Obj& o, Items& a) { return o.RefList("items", a.items, false, false); });
        t["Heroes"] = Type<Heroes>(+[](Obj& o, Heroes& a) { return ReadCardList(o, "heroes", a.heroes); });
        t["Units"] = Type<Units>(+[](Obj& o, Units& a) { return ReadCardList(o, "units", a.units); });
        t["Bosses"] = Type<Bosses>(+[](Obj& o, Bosses& a) { return ReadCardList(o, "bosses", a.bosses); });
        // The list's key in the file is "units", the same as for the Units type, and not
        // "transformations".
        t["Transformations"] =
            Type<Transformations>(+[](Obj& o, Transformations& a) { return ReadCardList(o, "units", a.units); });
        t["DungeonData"] = Type<DungeonData>(ReadDungeon);
        t["Dungeons"] =
            Type<Dungeons>(+[](Obj& o, Dungeons& a) { return o.RefList("dungeonData", a.dungeonData, false, false); });
        t["CampaignEpisode"] = Type<CampaignEpisode>(ReadEpisode);
        t["Campaign"] = Type<Campaign>(+[](Obj& o, Campaign& a) { return o.RefList("episodes", a.episodes, false, false); });
        t["DungeonInfo"] = Type<DungeonInfo>(ReadDungeonInfo);
        t["HeroesInfo"] = Type<HeroesInfo>(+[](Obj& o, HeroesInfo& a) { return ReadDropTable(o, a.dropInfo); });
        t["UnitsInfo"] = Type<UnitsInfo>(+[](Obj& o, UnitsInfo& a) { return ReadDropTable(o, a.dropInfo); });
        t["GlobalConfig"] = Type<GlobalConfig>(ReadGlobalConfig);
        t["RanksConfig"] = Type<RanksConfig>(ReadRanks);
        t["PricesInfo"] = Type<PricesInfo>(ReadPrices);
        t["ShopConfig"] = Type<ShopConfig>(ReadShop);
        t["SummoningConfig"] = Type<SummoningConfig>(ReadSummoningConfig);
        t["SummonCard"] = Type<SummonCard>(ReadSummonCard);
        return t;
    }();
    return types;
}

// Parses without throwing and keeps the parser's message (with line and column) on failure.
class DomParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // The false turns off exceptions in the base class, so a broken file comes back as a result
    // and not as a throw.
    explicit DomParser(json& root) : json_sax_dom_parser<json>(root, false) {}
    // The base function is not virtual. This one is called because sax_parse is given a DomParser
    // and picks the function by that type. Returning false ends the parsing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        message = ex.what();
        // The library's text starts with an identifier in square brackets. Cutting behind "] "
        // leaves the readable part with the line and column.
        if (auto at = message.find("] "); at != std::string::npos) message = message.substr(at + 2);
        return false;
    }
    std::string message;
};

// The authoring rules of each kind, applied after every reference is in place.
void ApplyRules(ConfigAsset& a) {
    if (auto* card = dynamic_cast<CardData*>(&a)) card->OnValidate();
    else if (auto* ability = dynamic_cast<PassiveAbility*>(&a)) ability->OnValidate();
    else if (auto* item = dynamic_cast<ItemData*>(&a)) item->OnValidate();
    else if (auto* pool = dynamic_cast<SummonCard*>(&a)) pool->OnValidate();
}

}  // namespace

// Returns at the first problem. The set is local until the end, so an early return frees all
// assets made so far and leaves result.assets unset. An empty list of files gives an empty set and
// no error.
ConfigReadResult ReadConfigFiles(const std::vector<ConfigFile>& files) {
    ConfigReadResult result;
    auto set = std::make_shared<ConfigAssetSet>();
    std::optional<ConfigError> error;
    std::map<std::string, std::vector<ConfigAsset*>, std::less<>> byName;
    std::vector<json> docs;
    docs.reserve(files.size());

    // First every file: its JSON, name and type.
    for (const ConfigFile& f : files) {
        json doc;
        DomParser parser(doc);
        // Both conditions are tested, so a recorded message counts as a failure even if the parse
        // itself reports success.
        if (!json::sax_parse(f.text, &parser) || parser.message.size()) {
            result.error = ConfigError{f.path, "", "is not valid JSON: " + parser.message};
            return result;
        }
        if (!doc.is_object()) {
            result.error = ConfigError{f.path, "", "must hold one object (an asset), found " + KindOf(doc)};
            return result;
        }
        auto name = doc.find("name");
        // The order matters: the end test must come before the iterator is used, and the text test
        // before get_ref, which throws for other kinds. An empty name is refused because
        // references are made by name.
        if (name == doc.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            result.error = ConfigError{f.path, "name", name == doc.end() ? "is missing" : "expected a non-empty text"};
            return result;
        }
        auto type = doc.find("type");
        if (type == doc.end() || !type->is_string()) {
            result.error = ConfigError{f.path, "type", type == doc.end() ? "is missing" : "expected a text"};
            return result;
        }
        auto info = Types().find(type->get_ref<const std::string&>());
        if (info == Types().end()) {
            result.error = ConfigError{f.path, "type", "unknown asset type " + type->dump()};
            return result;
        }
        std::unique_ptr<ConfigAsset> asset = info->second.make();
        asset->name = name->get<std::string>();
        asset->sourceFile = f.path;
        // Two cards named alike are an error, while a card and an item may share a name, since
        // each reference knows which family it wants. The message names both files so that either
        // can be changed.
        if (const char* family = FamilyOf(asset.get())) {
            for (ConfigAsset* other : byName[asset->name])
                if (FamilyOf(other) == family) {
                    result.error = ConfigError{f.path, "name", std::string("another ") + family + " is named " +
                                                                   Quote(asset->name) + " (" + other->sourceFile + ")"};
                    return result;
                }
        }
        ConfigAsset* raw = set->Add(std::move(asset));
        // Filled only after the duplicate check, or the asset would find itself in the list.
        byName[raw->name].push_back(raw);
        // The document is kept for the second pass. Add and this push happen together once per
        // file, so docs[i] belongs to the i-th asset of the set. Skipping one of them would fill
        // assets from the wrong file.
        docs.push_back(std::move(doc));
    }

    // Then every field, with references resolved against all assets read.
    const auto& objects = set->Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        ConfigAsset& asset = *objects[i];
        Ctx ctx{asset.sourceFile, error, byName};
        Obj o(ctx, docs[i], "");
        // The first pass has already read name and type. They are fetched again only to mark them
        // as taken, or Finish would report them as unknown fields.
        o.Get("name", false);
        o.Get("type", false);
        const TypeInfo& info = Types().find(asset.AssetType())->second;
        // The reader runs first and Finish only after it succeeded, since unknown keys can be told
        // apart only when every field has been asked for.
        if (!info.read(o, asset) || !o.Finish()) {
            result.error = error;
            return result;
        }
    }
    // A separate loop, run before the gates are checked, so the checks below see the pools as
    // their OnValidate left them.
    for (ConfigAsset* a : objects) ApplyRules(*a);
    // Every gate is checked here, so a paid summon is never short. A rarity the walk can roll but no
    // card has is only redrawn (the summon keeps its count) and is logged; a gate none of whose
    // reachable rarities has a card would give nothing for the price, and stops the start.
    for (ConfigAsset* a : objects)
        if (auto* gates = dynamic_cast<SummoningConfig*>(a))
            for (size_t g = 0; g < gates->summoningPanels.size(); ++g) {
                const auto& pools = gates->summoningPanels[g].summonList;
                const std::vector<int> missing = SummonRoll::RaritiesWithoutCards(pools);
                // Besides saving work, this guards missing.front() below, which needs a list that
                // is not empty.
                if (missing.empty()) continue;
                // Carries the warning's text first. If the gate turns out to have no card at all,
                // the message is replaced and the same object becomes the error, with file and
                // field unchanged.
                ConfigError problem{a->sourceFile, "summoningPanels[" + std::to_string(g) + "].summonList",
                                    "gate " + Quote(gates->summoningPanels[g].namePanel) + " can roll rarity " +
                                        std::to_string(missing.front()) + " but none of its cards has it"};
                // If the walk can reach rarities 2 and 3 and only 3 lacks cards, the lists differ
                // and a warning is enough. If both lack cards, the lists are equal and reading
                // fails. The comparison goes element by element, so it counts on both functions
                // listing rarities in the same order.
                if (missing != SummonRoll::ReachableRarities(pools)) {
                    platform::system::LogWarning(problem.Text() + " (it is drawn again)");
                    continue;
                }
                problem.message = "gate " + Quote(gates->summoningPanels[g].namePanel) + " has no card it can roll";
                result.error = problem;
                return result;
            }
    // The assets are handed over only here, after every check has passed.
    result.assets = std::move(set);
    return result;
}

// Uses the error-code forms of the filesystem calls, so an unreadable folder is reported in the
// result and not thrown. A folder without .json files is no error and gives an empty set.
ConfigReadResult ReadConfigFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    ConfigReadResult result;
    std::error_code ec;
    // False for a missing path and for a plain file alike, so both give the same message.
    if (!fs::is_directory(folder, ec)) {
        result.error = ConfigError{folder, "", "is not a configuration folder"};
        return result;
    }
    std::vector<fs::path> paths;
    // The walk includes subfolders. When a step fails, ec ends the loop and is still set
    // afterwards, which is how the check below tells a broken walk from a finished one.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Kept apart from ec, so that one entry whose kind cannot be read is skipped without
        // ending the walk.
        std::error_code fileEc;
        // The extension is compared exactly, so a file ending in .JSON is not picked up.
        if (it->is_regular_file(fileEc) && it->path().extension() == ".json") paths.push_back(it->path());
    }
    if (ec) {
        result.error = ConfigError{folder, "", "cannot be read: " + ec.message()};
        return result;
    }
    // Directory order is unspecified. Sorting gives the same asset order on each run, and with it
    // the same first error when several files are wrong.
    std::sort(paths.begin(), paths.end());
    std::vector<ConfigFile> files;
    for (const fs::path& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        // An empty file sets the failure flag on text and not on in, so it passes the check below
        // as an empty string and is then reported as invalid JSON.
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            result.error = ConfigError{p.string(), "", "cannot be read"};
            return result;
        }
        // The path stored here becomes the asset's sourceFile and the file named in errors.
        files.push_back({p.string(), text.str()});
    }
    return ReadConfigFiles(files);
}

}  // namespace runemarch
