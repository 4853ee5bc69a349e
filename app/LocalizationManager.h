#pragma once
// Text keys to the texts shown to the player.
//
// The texts live in CSV tables, one file per table, with one column per language: the first
// line names the languages (column 0 is the key column), every further line is a row whose
// cell 0 is the row key. A full key is the table's name (the file name without ".csv"), a point,
// and the row key: "PopUps.Settings.Name" is row "Settings.Name" of table "PopUps".
// The tables are read once per process; the language is "English" and stays so.
#include <charconv>
#include <concepts>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

class LocalizationManager : public platform::engine::Component {
    RM_COMPONENT(LocalizationManager, "LocalizationManager")
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // Raised whenever the language is set (starts with one empty handler).
    static platform::engine::Event<>& LocalizationChanged();
    // Language name -> full key -> text. Empty until the tables are read.
    static std::map<std::string, Table, std::less<>>& Dictionary();

    static const std::string& Language();
    static void SetLanguage(const std::string& languageName);

    // The current language's text for the key; the key itself (and a log line) when missing.
    static std::string Localize(std::string_view key);
    // The key's text used as a format with the arguments ("{0}", "{1}"...).
    static std::string Localize(std::string_view key, std::span<const std::string> arguments);
    static std::string Localize(std::string_view key, const std::vector<std::string>& arguments) {
        return Localize(key, std::span<const std::string>(arguments));
    }
    template <class A0, class... A>
        requires(!std::is_convertible_v<const A0&, std::span<const std::string>>)
    static std::string Localize(std::string_view key, const A0& first, const A&... rest) {
        const std::string args[] = {ToText(first), ToText(rest)...};
        return Localize(key, std::span<const std::string>(args));
    }

    // Reads every table of the folder once. "Localizations" is the game's own table folder
    // (ResourcesFolder()); any other name is taken as a path.
    static void Read(std::string_view folder);
    // Chooses the language after reading: "English" whenever a table was read.
    static void AutoLanguage();

    // Where "Localizations" lives (defaults to the source tree's assets/localization).
    static const std::string& ResourcesFolder();
    static void SetResourcesFolder(std::string path);
    // Forgets the tables and the language (tests).
    static void Reset();

    // Reads one table's text into the dictionary (what Read does for each file).
    static void ReadTable(std::string_view tableName, std::string_view text);

    // Replaces "{n}" with argument n. Never throws: a placeholder without an argument, or any
    // brace that is not part of one, stays as written; "{{" and "}}" stand for single braces.
    static std::string Format(std::string_view format, std::span<const std::string> arguments);

    // The cells of one row: split at each comma followed by an even number of double quotes up
    // to the end of the line (so commas between quotes stay inside their cell).
    static std::vector<std::string_view> SplitRow(std::string_view line);
    // A cell's text: outer double quotes removed, every remaining one turned into "'".
    static std::string CellValue(std::string_view cell);

    // Argument text for the formatting overloads.
    static std::string ToText(const std::string& s) { return s; }
    static std::string ToText(std::string_view s) { return std::string(s); }
    static std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
    static std::string ToText(char c) { return std::string(1, c); }
    static std::string ToText(bool b) { return b ? "True" : "False"; }
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    static std::string ToText(T v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }

    void Start() override;
};

// Shows the text of one key on its object's label, refreshed when the language changes.
class LocalizedText : public platform::engine::Component {
    RM_COMPONENT(LocalizedText, "LocalizedText")
public:
    std::string LocalizationKey;

    // How a text reaches the label of an object. The UI layer sets it; unset, the text is only
    // kept in lastText() (tests read it there).
    using TextSetter = void (*)(platform::engine::GameObject* object, const std::string& text);
    static TextSetter& Setter();

    void Localize();
    const std::string& lastText() const { return lastText_; }
    // Layout files name the key.
    static void DeclareFields(platform::ui::Fields<LocalizedText>& f) { f.Add("LocalizationKey", &LocalizedText::LocalizationKey); }

    void Start() override;
    void OnDestroy() override;

private:
    uint64_t token_ = 0;
    bool subscribed_ = false;
    std::string lastText_;
};

}  // namespace runemarch
