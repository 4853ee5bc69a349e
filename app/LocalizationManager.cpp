/*
 * Loads CSV text tables into one dictionary per language and answers key lookups from it, with
 * optional argument substitution. Read collects the files of a folder and hands each to ReadTable,
 * which uses Lines, SplitRow and CellValue to cut out the texts; AutoLanguage then sets the
 * language and raises the change event. Localize triggers that reading itself on the first lookup,
 * so no caller has to load anything beforehand. The state sits in a single State object, where an
 * empty dictionary means that nothing has been read yet. LocalizedText components listen to the
 * event and look their key up again when it is raised.
 */
#include "app/LocalizationManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

namespace sys = platform::system;

struct State {
    platform::engine::Event<> changed;
    // Its emptiness is the "not read yet" mark tested by Read, AutoLanguage and Localize. The
    // transparent comparison lets find take a string_view without building a string.
    std::map<std::string, LocalizationManager::Table, std::less<>> dictionary;
    std::string language = "English";
    std::string folder;
    bool folderSet = false;
    State() { changed.Add([] {}); }
};

// Built on first use, so it exists even when a static initializer elsewhere asks for a text.
State& S() {
    static State state;
    return state;
}

std::string DefaultFolder() {
#ifdef RUNEMARCH_SOURCE_DIR
    return std::string(RUNEMARCH_SOURCE_DIR) + "/assets/localization";
#else
    return "assets/localization";
#endif
}

// Lines at line feeds, empty ones dropped. A carriage return before the line feed (a table
// saved on a desktop editor) is not part of the line: left in, it would become part of the
// last language's name and of every last cell.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    // The bound is inclusive so that text without a final line feed still yields its last line:
    // end becomes text.size(), and pos then moves one past it and ends the loop. Lines are cut
    // before quotes are looked at, so a quoted cell cannot contain a line break.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

}  // namespace

platform::engine::Event<>& LocalizationManager::LocalizationChanged() { return S().changed; }

std::map<std::string, LocalizationManager::Table, std::less<>>& LocalizationManager::Dictionary() {
    return S().dictionary;
}

const std::string& LocalizationManager::Language() { return S().language; }

// Whatever name is asked for, the game speaks English while it has tables.
void LocalizationManager::SetLanguage(const std::string& /*languageName*/) { AutoLanguage(); }

void LocalizationManager::AutoLanguage() {
    // Without tables the language is left alone and nobody is notified. Otherwise the event is
    // raised even though the name stays the same, which makes listeners fetch their texts again.
    if (S().dictionary.empty()) return;
    S().language = "English";
    S().changed.Raise();
}

const std::string& LocalizationManager::ResourcesFolder() {
    if (!S().folderSet) {
        S().folder = DefaultFolder();
        S().folderSet = true;
    }
    return S().folder;
}

// Takes effect at the next actual reading; tables already in the dictionary are kept until Reset.
void LocalizationManager::SetResourcesFolder(std::string path) {
    S().folder = std::move(path);
    S().folderSet = true;
}

// Emptying the dictionary makes the next lookup read the files again. Subscribers are dropped and
// the initial empty handler is put back; the chosen resources folder is kept.
void LocalizationManager::Reset() {
    State& s = S();
    s.dictionary.clear();
    s.language = "English";
    s.changed.Clear();
    s.changed.Add([] {});
}

// For k,"a,b",c the count starts at 2. The first comma has 2 quotes after it and splits, the comma
// inside has 1 and stays, the last has 0 and splits, giving k, "a,b" and c. The cells keep their
// quotes and are views into the line, so they must not outlive it. There is at least one cell,
// even for an empty line.
std::vector<std::string_view> LocalizationManager::SplitRow(std::string_view line) {
    // A comma splits when the quotes after it are even in number, that is when it is not
    // between an opening quote and its closing one.
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            --quotesAfter;
        } else if (c == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

// The cell "say "hi" now" loses its outer quotes and becomes say 'hi' now.
std::string LocalizationManager::CellValue(std::string_view cell) {
    while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
    std::string value(cell);
    std::replace(value.begin(), value.end(), '"', '\'');
    return value;
}

// In table PopUps with the header Key,English, the row Settings.Name,Settings stores the text
// Settings under PopUps.Settings.Name in the English dictionary. Text without any non-empty line
// adds nothing.
void LocalizationManager::ReadTable(std::string_view tableName, std::string_view text) {
    auto lines = Lines(text);
    if (lines.empty()) return;
    auto& dict = S().dictionary;

    // The header names the languages; it has no quoted cells.
    std::vector<std::string> languages;
    {
        std::string_view header = lines[0];
        size_t start = 0;
        for (size_t i = 0; i <= header.size(); ++i) {
            // The step at i == header.size() closes the last name, which has no comma after it.
            if (i == header.size() || header[i] == ',') {
                languages.emplace_back(header.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    // Column 0 is the key column and names no language. Languages are entered before any row is
    // read, so even a table with only a header makes the dictionary non-empty.
    for (size_t j = 1; j < languages.size(); ++j)
        if (dict.find(languages[j]) == dict.end()) dict.emplace(languages[j], Table{});

    for (size_t r = 1; r < lines.size(); ++r) {
        const auto cells = SplitRow(lines[r]);
        std::string fullKey;
        fullKey.reserve(tableName.size() + 1 + cells[0].size());
        // The row key is used as it stands in the file, without the quote handling that CellValue
        // gives to texts.
        fullKey.append(tableName).append(".").append(cells[0]);
        for (size_t j = 1; j < languages.size(); ++j) {
            // A short row leaves its missing languages without the key (shown as the key, so
            // the gap is seen); a repeated key keeps its first text.
            if (j >= cells.size()) break;
            auto& table = dict[languages[j]];
            // emplace leaves an existing entry untouched and reports false in second, which is how
            // a repeated key is noticed.
            if (!table.emplace(fullKey, CellValue(cells[j])).second)
                sys::LogWarning("Localization: repeated key " + fullKey + " in " + languages[j] + " (first text kept)");
        }
    }
}

void LocalizationManager::Read(std::string_view folder) {
    // A second call does nothing once there are tables, whatever folder it names.
    if (!S().dictionary.empty()) return;
    const std::filesystem::path dir = folder == "Localizations" ? std::filesystem::path(ResourcesFolder())
                                                                : std::filesystem::path(std::string(folder));
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir, ec)) {
        // If the folder cannot be opened, the error_code form yields an end iterator, so the loop
        // finds no files instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".csv") files.push_back(entry.path());
    } else {
        sys::LogError("Localization: table folder not found - " + dir.string());
    }
    // The tables' order decides nothing but which of two repeated keys wins; keep it stable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // Binary mode passes line ends through unchanged on every platform; Lines deals with the
        // carriage returns.
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            sys::LogError("Localization: cannot read " + f.string());
            // One unreadable file costs only its own table; the others are still read.
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        ReadTable(f.stem().string(), text.str());
    }
    AutoLanguage();
}

std::string LocalizationManager::Localize(std::string_view key) {
    // This may raise the change event before the lookup goes on. Handlers that call Localize at
    // that point find the dictionary filled, so they do not start another reading.
    if (S().dictionary.empty()) Read("Localizations");
    auto& dict = S().dictionary;
    auto lang = dict.find(S().language);
    if (lang == dict.end()) {
        sys::LogError("Language not found: " + S().language);
        return std::string(key);
    }
    auto it = lang->second.find(key);
    if (it != lang->second.end()) return it->second;
    sys::LogError("Translation not found: " + std::string(key));
    return std::string(key);
}

std::string LocalizationManager::Localize(std::string_view key, std::span<const std::string> arguments) {
    return Format(Localize(key), arguments);
}

// With the arguments 3 and 5, "{0}/{1}" gives "3/5", "{{0}}" gives "{0}", and "{7}" stays "{7}"
// because there is no argument 7.
std::string LocalizationManager::Format(std::string_view format, std::span<const std::string> arguments) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            // "{digits}" with an argument for that index; anything else is copied as it is.
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false, tooLong = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                // j - i is the number of the current digit, so at most nine are added up and index
                // stays within 999999999; a longer number is copied as plain text.
                if (j - i > 9) tooLong = true;
                else index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && !tooLong && j < format.size() && format[j] == '}' && index < arguments.size()) {
                out += arguments[index];
                i = j + 1;
                continue;
            }
            // Only the brace is copied here; the characters after it go through the loop again as
            // ordinary text.
            out += c;
            ++i;
        } else if (c == '}') {
            out += '}';
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Reads the tables ahead of the first lookup; if a lookup came earlier, Read returns at once.
void LocalizationManager::Start() { Read("Localizations"); }

LocalizedText::TextSetter& LocalizedText::Setter() {
    static TextSetter setter = nullptr;
    return setter;
}

// Keeps the text in lastText_ even when no setter is installed.
void LocalizedText::Localize() {
    lastText_ = LocalizationManager::Localize(LocalizationKey);
    if (TextSetter set = Setter()) set(gameObject(), lastText_);
}

void LocalizedText::Start() {
    Localize();
    if (!subscribed_) {
        // The handler goes through a reference instead of a raw pointer, so a call that comes
        // after the component is gone does nothing.
        platform::engine::Ref<LocalizedText> self(this);
        token_ = LocalizationManager::LocalizationChanged().Add([self] {
            if (LocalizedText* t = self.get()) t->Localize();
        });
        subscribed_ = true;
    }
}

void LocalizedText::OnDestroy() {
    // token_ is meaningful only after Start has subscribed, so a component destroyed before that
    // removes nothing.
    if (subscribed_) LocalizationManager::LocalizationChanged().Remove(token_);
    subscribed_ = false;
}

}  // namespace runemarch
