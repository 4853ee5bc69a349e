// Text helpers, the shared shuffle and the state-mirroring component.
#include "tests/data/DataTestSupport.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "data/RandomExtensions.h"
#include "data/SmallComponents.h"
#include "data/StringModifier.h"
#include "platform/engine/Engine.h"
#include "platform/system/SharedRandom.h"

namespace runemarch::test {
namespace {

using S = StringModifier;
using Pieces = std::vector<std::string>;

// Adds no members of its own to DataTest. The tests share process-wide state such as the random
// generator, so those that draw from it seed it themselves where the result matters.
class UtilitiesTest : public DataTest {};

TEST_F(UtilitiesTest, SplitKeepsEmptyPieces) {
    // Text with n separators gives n + 1 pieces, so empty text gives one empty piece and not an
    // empty list.
    EXPECT_EQ(S::SplitString("", ';'), Pieces{""});
    EXPECT_EQ(S::SplitString(";", ';'), (Pieces{"", ""}));
    // The separator at the end still opens a last piece: two separators, three pieces.
    EXPECT_EQ(S::SplitString("a;b;", ';'), (Pieces{"a", "b", ""}));
    EXPECT_EQ(S::SplitString("a,,b", ','), (Pieces{"a", "", "b"}));
    EXPECT_EQ(S::SplitString("abc", '|'), Pieces{"abc"});
}

TEST_F(UtilitiesTest, ColourTagsUseTheConfiguredTextColours) {
    auto& c = UseConfig();
    c.greenColor = {0, 1, 0, 1};
    // The fractions pin the conversion to bytes: 0.2 * 255 is 51 (33 in hex), while 0.5 * 255 is
    // 127.5 and must round up to 128 (80 in hex), giving FF8033.
    c.redColor = {1, 0.5f, 0.2f, 1};
    Apply();
    EXPECT_EQ(S::TextColor("12/10", GlobalSetting::TextColor::Green), "<color=#00FF00>12/10</color>");
    EXPECT_EQ(S::TextColor("x", GlobalSetting::TextColor::Red), "<color=#FF8033>x</color>");
    // The cast value 7 falls back to black in a well-formed tag, so the text still shows.
    EXPECT_EQ(S::TextColor("x", static_cast<GlobalSetting::TextColor>(7)), "<color=#000000>x</color>");
    EXPECT_EQ(S::ColorToHex({2, -1, 0.5f, 1}), "FF0080");  // out-of-range components clamp
}

TEST_F(UtilitiesTest, FormattingNeverFailsAndKeepsUnfilledPlaceholders) {
    EXPECT_EQ(S::Format("Deal {0} damage for {1} moves", std::vector<int32_t>{10, 3}), "Deal 10 damage for 3 moves");
    // One value for three placeholders: {0} is filled, while {1} and {2} have no value and stay as
    // written.
    EXPECT_EQ(S::Format("Heal {0}, buff {1} for {2}", std::vector<int32_t>{25}), "Heal 25, buff {1} for {2}");
    // Placeholders go by index, not by position, and may repeat: {1} gives b, then {0} gives a
    // twice.
    EXPECT_EQ(S::Format("{1}{0}{0}", std::vector<std::string>{"a", "b"}), "baa");
    // Empty braces, a name, an unclosed index, an index too large for 32 bits and a lone brace are
    // copied through, although a value for index 0 is there.
    EXPECT_EQ(S::Format("{} {x} {0 {99999999999} {", std::vector<std::string>{"a"}), "{} {x} {0 {99999999999} {");
    EXPECT_EQ(S::Format("Rank {0}", std::vector<std::string>{}), "Rank {0}");
}

TEST_F(UtilitiesTest, Base64AndMd5) {
    EXPECT_EQ(S::StringToBase64(""), "");
    // Three bytes make four characters, so one byte left over is padded with two '=' and two bytes
    // with one, while the six bytes of "foobar" need none.
    EXPECT_EQ(S::StringToBase64("f"), "Zg==");
    EXPECT_EQ(S::StringToBase64("fo"), "Zm8=");
    EXPECT_EQ(S::StringToBase64("foobar"), "Zm9vYmFy");
    const std::string text = "Runemarch \xC3\xA9t\xC3\xA9";  // UTF-8 bytes round-trip
    EXPECT_EQ(S::Base64ToString(S::StringToBase64(text)), text);
    // Malformed input gives an empty optional, not partly decoded text: here a length that is not
    // a multiple of four, then padding before the last character, then a character outside the
    // alphabet.
    EXPECT_FALSE(S::Base64ToString("Zm9").has_value());
    EXPECT_FALSE(S::Base64ToString("Zm=v").has_value());
    EXPECT_FALSE(S::Base64ToString("Z!9v").has_value());
    // The digest is written in upper-case hex, so comparing it with a lower-case one would fail.
    EXPECT_EQ(S::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(S::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(S::CreateMD5("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
    // Each character beyond ASCII is one '?', however many UTF-8 bytes it takes.
    EXPECT_EQ(S::CreateMD5("\xC3\xA9"), S::CreateMD5("?"));
    // A three-byte and a four-byte character give one '?' each. The literal is split before "b"
    // because b is a hex digit and would otherwise join the \x80 escape.
    EXPECT_EQ(S::CreateMD5("a\xE2\x82\xAC\xF0\x9F\x98\x80" "b"), S::CreateMD5("a??b"));
    EXPECT_EQ(S::CreateMD5("\x80\xC3"), S::CreateMD5("??"));  // stray bytes: one '?' each
}

TEST_F(UtilitiesTest, ShuffleIsAUniformPermutationOnTheSharedGenerator) {
    std::vector<int> empty;
    // Zero and one item are the edge cases: there is nothing to swap, and the list must come back
    // as it was.
    RandomExtensions::ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    RandomExtensions::ShuffleList(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});

    // The same seed replays the same shuffle.
    std::vector<int> a(20), b(20);
    // The values 0 to 19 are all different, so any change of order shows in the comparison.
    std::iota(a.begin(), a.end(), 0);
    b = a;
    platform::system::SharedRandom::Seed(42);
    RandomExtensions::ShuffleList(a);
    // The first shuffle has moved the shared generator on, so it must be seeded again for the
    // second to draw the same numbers.
    platform::system::SharedRandom::Seed(42);
    RandomExtensions::ShuffleList(b);
    EXPECT_EQ(a, b);
    // Sorting the result back to 0 to 19 shows that no item was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);

    // All six orders of three items come up about equally often (a swap with any position
    // instead of a later one would favour some).
    std::map<std::vector<int>, int> seen;
    // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
    // chance.
    platform::system::SharedRandom::Seed(7);
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        RandomExtensions::ShuffleList(v);
        ++seen[v];
    }
    // The loop below sees only the orders that came up, so a missing one has to be caught here.
    ASSERT_EQ(seen.size(), 6u);
    // 6000 runs over 6 orders average 1000 each. The standard deviation is about 29, so 120 allows
    // roughly four of them.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 120);
}

TEST_F(UtilitiesTest, CopyStateMirrorsItsEnabledState) {
    platform::engine::Engine engine;
    auto* target = platform::engine::GameObject::Create("Target");
    auto* source = platform::engine::GameObject::Create("Source");
    auto* copy = source->AddComponent<CopyState>();
    // The target starts inactive, so the later change to active can only come from the component
    // being enabled.
    target->SetActive(false);
    copy->target = target;
    copy->SetEnabled(false);
    EXPECT_FALSE(target->activeSelf());
    copy->SetEnabled(true);
    EXPECT_TRUE(target->activeSelf());
    // Deactivating the object that holds the component switches the target off too, without a
    // SetEnabled call on the component itself.
    source->SetActive(false);
    EXPECT_FALSE(target->activeSelf());
    // Without a target nothing happens.
    auto* lone = platform::engine::GameObject::Create("Lone")->AddComponent<CopyState>();
    lone->SetEnabled(false);
    lone->SetEnabled(true);
    // There is no state to compare here; getting this far without a crash is the result.
    SUCCEED();
}

}  // namespace
}  // namespace runemarch::test
