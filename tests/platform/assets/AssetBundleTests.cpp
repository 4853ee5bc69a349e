/*
 * Packs small generated PNGs into sprite bundles and checks what the reader gives back or refuses.
 * Good bundles come from BundleWriter, which checks names and contents and sorts its entries.
 * Broken ones come from RawBundle, which writes fields as given, or from changing bytes after the
 * build. Loading checks the header, index and payload checksums but does not decode pictures; that
 * happens in LoadTexture, so a bundle can load and still hold an entry that fails later.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"
#include "platform/system/Log.h"
#include "tests/platform/assets/AssetTestUtil.h"

using namespace runemarch::platform::assets;
using namespace assets_test;

namespace {

// Packs names at the top level, one folder down and two folders down, so that a folder query can
// be told from a plain prefix match. It uses EXPECT because the ASSERT macros return without a
// value and do not compile in a function that returns one.
std::vector<uint8_t> PackTwo() {
    BundleWriter w;
    std::string error;
    EXPECT_TRUE(w.Add("UI/Panel", MakePng(8, 6, 0x336699FF), {3, 2, 3, 4}, &error)) << error;
    EXPECT_TRUE(w.Add("Footman", MakePng(4, 4, 0xFF000080), {}, &error)) << error;
    EXPECT_TRUE(w.Add("UI/Deep/Thing", MakePng(2, 2, 0x00FF00FF), {}, &error)) << error;
    return w.Build();
}

}  // namespace

TEST(AssetBundle, PackThenReadGivesBackEveryEntry) {
    TempDir dir;
    BundleWriter w;
    std::string error;
    // Added out of name order, so the sorted entries read back below show that the writer sorts.
    ASSERT_TRUE(w.Add("UI/Panel", MakePng(8, 6, 0x336699FF), {3, 2, 3, 4}, &error));
    ASSERT_TRUE(w.Add("Footman", MakePng(4, 4, 0xFF000080), {}, &error));
    std::string path = (dir.path() / "sprite_storage").string();
    ASSERT_TRUE(w.WriteFile(path, &error)) << error;

    auto bundle = AssetBundle::LoadFromFile(path, &error);
    // Stops the test here on failure, since the lines below use the bundle.
    ASSERT_TRUE(bundle) << error;
    ASSERT_EQ(bundle->entries().size(), 2u);
    EXPECT_EQ(bundle->entries()[0].name, "Footman");  // sorted by name
    const AssetBundle::Entry* panel = bundle->Find("UI/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->border, (SpriteBorder{3, 2, 3, 4}));
    // Find needs the whole name: neither the folder part nor the last part alone matches
    // "UI/Panel".
    EXPECT_FALSE(bundle->Find("UI"));
    EXPECT_FALSE(bundle->Find("Panel"));

    auto tex = bundle->LoadTexture("UI/Panel", &error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width(), 8);
    EXPECT_EQ(tex->height(), 6);
    EXPECT_EQ(tex->name(), "UI/Panel");
    // Four bytes per pixel with no row padding: 8 * 6 * 4 = 192.
    EXPECT_EQ(tex->pixels().size(), 8u * 6u * 4u);
    // The far corner of the 8 by 6 picture, which would be out of range if width and height were
    // swapped.
    EXPECT_EQ(tex->PixelAt(7, 5), 0x336699FFu);
    EXPECT_EQ(bundle->LoadTexture("Footman")->PixelAt(0, 0), 0xFF000080u);
    EXPECT_FALSE(bundle->LoadTexture("Nobody", &error));
    EXPECT_NE(error.find("Nobody"), std::string::npos);
}

TEST(AssetBundle, SameInputGivesSameBytes) {
    BundleWriter a, b;
    auto p1 = MakePng(3, 3, 0x112233FF), p2 = MakePng(5, 2, 0x445566FF);
    // The two writers get the same entries in opposite order, so equal bytes mean the order of
    // adding leaves no trace. Passing null for the error is allowed.
    a.Add("B", p1, {}, nullptr);
    a.Add("A", p2, {}, nullptr);
    b.Add("A", p2, {}, nullptr);
    b.Add("B", p1, {}, nullptr);
    EXPECT_EQ(a.Build(), b.Build());
}

TEST(AssetBundle, SectionsListOnlyTheirOwnFolder) {
    auto bundle = AssetBundle::LoadFromMemory(PackTwo());
    ASSERT_TRUE(bundle);
    // Only direct children are listed: "UI/Deep/Thing" also starts with "UI/" but belongs to the
    // deeper folder.
    EXPECT_EQ(bundle->SectionNames("UI"), (std::vector<std::string>{"UI/Panel"}));
    // A slash at the end of the folder name is accepted.
    EXPECT_EQ(bundle->SectionNames("UI/Deep/"), (std::vector<std::string>{"UI/Deep/Thing"}));
    // "U" starts the text "UI/Panel" but is not a folder, so matching must stop at a slash.
    EXPECT_TRUE(bundle->SectionNames("U").empty());
}

TEST(AssetBundle, WriterRefusesBadNamesDuplicatesAndNonPng) {
    BundleWriter w;
    std::string error;
    auto png = MakePng(1, 1, 0xFFFFFFFF);
    EXPECT_TRUE(w.Add("A", png, {}, &error));
    EXPECT_FALSE(w.Add("A", png, {}, &error));
    EXPECT_NE(error.find("duplicate"), std::string::npos);
    // In turn: no name, a step to the parent, an empty middle part, a slash at the start and at
    // the end, a space, a backslash and a '.' part.
    for (const char* bad : {"", "../etc/passwd", "a//b", "/a", "a/", "a b", "a\\b", "a/./b"}) {
        EXPECT_FALSE(w.Add(bad, png, {}, &error)) << bad;
    }
    EXPECT_FALSE(w.Add("Text", {'h', 'i'}, {}, &error));
    // Refused entries leave nothing behind: only the first "A" is counted.
    EXPECT_EQ(w.size(), 1u);
}

// Every way a bundle can be damaged is refused with an error naming the fault, never a crash.
TEST(AssetBundle, DamagedFilesAreRefusedWithAClearError) {
    auto png = MakePng(2, 2, 0x808080FF);
    // Builds a fresh bundle on each call, so each case below carries one fault and cannot pass
    // because of another's.
    auto valid = [&] {
        RawBundle b;
        b.entries.push_back({"A", png});
        b.entries.push_back({"B", png});
        return b;
    };
    // The undamaged bundle has to load, or the refusals below would prove nothing.
    ASSERT_TRUE(AssetBundle::LoadFromMemory(valid().Build()));

    // One damaged input: a label for failure messages, the bytes, and text the error must contain.
    // The last makes sure the bundle is refused for the intended fault.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fragment;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> full = valid().Build();
    cases.push_back({"empty", {}, "truncated"});
    cases.push_back({"inside the header", {full.begin(), full.begin() + 20}, "truncated"});
    cases.push_back({"inside the index", {full.begin(), full.begin() + 50}, "truncated"});
    cases.push_back({"inside a payload", {full.begin(), full.end() - 10}, "truncated"});
    {
        auto extra = full;
        extra.push_back(0);
        cases.push_back({"trailing bytes", extra, "past its end"});
    }
    {
        RawBundle b = valid();
        b.magic = "PNGPNGPN";
        cases.push_back({"bad magic", b.Build(), "bad magic"});
    }
    {
        RawBundle b = valid();
        b.version = 2;
        cases.push_back({"other version", b.Build(), "version 2"});
    }
    {
        RawBundle b = valid();
        // The second entry's payload would start 100 bytes beyond the end of the file.
        b.entries[1].offset = static_cast<int64_t>(full.size()) + 100;
        cases.push_back({"offset past end", b.Build(), "outside the file"});
    }
    {
        RawBundle b = valid();
        // Adding the payload size to this offset overflows a signed 64-bit number, so a bounds
        // check that simply adds the two could wrap and let it through.
        b.entries[1].offset = INT64_MAX;
        cases.push_back({"huge offset", b.Build(), "outside the file"});
    }
    {
        RawBundle b = valid();
        // The second payload is the last in the file, so one byte more than its real size already
        // reaches past the end.
        b.entries[1].size = static_cast<int64_t>(png.size()) + 1;
        cases.push_back({"size past end", b.Build(), "outside the file"});
    }
    {
        RawBundle b = valid();
        b.entries[0].offset = 10;  // inside the header
        cases.push_back({"offset into the header", b.Build(), "outside the file"});
    }
    {
        RawBundle b = valid();
        b.entries[1].name = "A";
        cases.push_back({"duplicate names", b.Build(), "duplicate entry name \"A\""});
    }
    {
        RawBundle b = valid();
        // The names now run B, A. The reader insists on the order instead of sorting for itself.
        std::swap(b.entries[0].name, b.entries[1].name);
        cases.push_back({"unsorted", b.Build(), "not sorted"});
    }
    {
        RawBundle b = valid();
        b.entries[0].name = "../A";
        cases.push_back({"path-like name", b.Build(), "'.' or '..'"});
    }
    {
        RawBundle b = valid();
        // The payload is untouched and only its stored checksum is wrong.
        b.entries[0].crc = 1234;
        cases.push_back({"payload checksum", b.Build(), "damaged"});
    }
    {
        RawBundle b = valid();
        // Nine bytes are more than the eight of a PNG signature, so it is the content that gets
        // refused and not the length.
        b.entries[0].payload = {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'};
        cases.push_back({"not a PNG", b.Build(), "not a PNG"});
    }
    {
        auto flipped = full;
        // Changed after the build, so the stored index checksum no longer fits. Cases that edit an
        // entry before Build get past that check and reach their own.
        flipped[45] ^= 0x01;  // a byte of the first record
        cases.push_back({"index checksum", flipped, "index is damaged"});
    }
    {
        auto count = full;
        // Byte 12 is the low byte of the entry count, after the eight-byte magic and the version.
        // It is 2 in the intact bundle, and the error must name the count, not a checksum.
        count[12] = 3;  // claims a third entry the index does not hold
        cases.push_back({"entry count too high", count, "claims 3 entries but holds"});
    }
    {
        auto count = full;
        // With a count of 1 the second record is left over in the index, which must be refused and
        // not silently ignored.
        count[12] = 1;
        cases.push_back({"entry count too low", count, "past its last entry"});
    }

    runemarch::platform::system::LogCapture log;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, &error, "test bundle")) << c.what;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("test bundle"), std::string::npos) << c.what;
    }
    // The total matches one log line per refused bundle, in addition to the error text handed
    // back.
    EXPECT_EQ(log.Count("Cannot open test bundle"), cases.size());
}

TEST(AssetBundle, MissingFileIsAnError) {
    runemarch::platform::system::LogCapture log;
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/sprite_storage", &error));
    // The error must name the path, so that a missing file can be found from the message alone.
    EXPECT_NE(error.find("/nonexistent/sprite_storage"), std::string::npos);
}

// A payload that passes the bundle's checks but is not a decodable picture fails at decode time.
TEST(AssetBundle, UndecodablePicturesFailWithoutCrashing) {
    auto png = MakePng(4, 4, 0xFFFFFFFF);
    auto broken = png;
    // The first 40 bytes stay: the 8-byte signature and the 25-byte header chunk end at 33, so the
    // damage hits only what follows.
    for (size_t i = 40; i < broken.size(); ++i) broken[i] = static_cast<uint8_t>(i * 7);
    auto huge = png;  // header claims 100000 x 4 pixels
    // Bytes 16 to 19 of a PNG hold the width, high byte first: 0x000186A0 is 100000.
    huge[16] = 0;
    huge[17] = 0x01;
    huge[18] = 0x86;
    huge[19] = 0xA0;
    RawBundle b;
    // RawBundle does not sort, so the entries must be listed in name order or the bundle itself
    // would be refused.
    b.entries.push_back({"Broken", broken});
    b.entries.push_back({"Huge", huge});
    // Twenty bytes keep the signature, which gets the entry past the bundle's PNG check, but end
    // inside the header chunk, before the height.
    b.entries.push_back({"Short", {png.begin(), png.begin() + 20}});
    auto bundle = AssetBundle::LoadFromMemory(b.Build());
    ASSERT_TRUE(bundle);
    std::string error;
    EXPECT_FALSE(bundle->LoadTexture("Broken", &error));
    EXPECT_NE(error.find("Broken"), std::string::npos);
    EXPECT_FALSE(bundle->LoadTexture("Huge", &error));
    // The message quotes the claimed width, so the picture is refused for its size and not for
    // some later decoding fault.
    EXPECT_NE(error.find("100000"), std::string::npos);
    EXPECT_FALSE(bundle->LoadTexture("Short", &error));
}
