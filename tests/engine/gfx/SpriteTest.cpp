/*
 * Checks how a sprite name is split into words and read as a family, colour, subject and stage,
 * and how a picture is drawn from a name and a size alone. Pictures are compared by hash, so
 * different names must give different pixels and a repeated draw exactly the same ones.
 */
#include "engine/gfx/SpriteFactory.h"
#include "engine/gfx/SpriteName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A name and what Classify must read from it. An empty colour means that the name settles none,
// and stage 0 stands in the rows whose names hold no number.
struct NameCase {
    const char* name;
    SpriteFamily family;
    std::optional<Rgba> colour;
    const char* subject;
    int stage;
};

constexpr Rgba kGreen{112, 204, 98, 255};
constexpr Rgba kGrey{172, 178, 190, 255};
constexpr Rgba kBlue{86, 166, 240, 255};
constexpr Rgba kOrange{255, 158, 66, 255};

}  // namespace

TEST(SpriteName, ReadsTheGameSpriteNames) {
    // For machines the stage combines both numbers as (number - 1) * 5 + part: bathtub02_part01
    // gives 5 + 1 = 6 and bed04_part05 gives 15 + 5 = 20. Elsewhere it is the number in the name,
    // as in dog06 or Skill4. Colour words also count in short form, lv like lvse and cheng like
    // chengse.
    const std::vector<NameCase> cases = {
        {"btn_lvse", SpriteFamily::Button, kGreen, "", 0},
        {"btn_huise", SpriteFamily::Button, kGrey, "", 0},
        {"btn_chengse_chang", SpriteFamily::Button, kOrange, "", 0},
        {"btn_chouka_lv", SpriteFamily::Button, kGreen, "", 0},
        {"btn_chouka_cheng", SpriteFamily::Button, kOrange, "", 0},
        {"bg_lansediban", SpriteFamily::Plate, kBlue, "", 0},
        {"bg_huisediban", SpriteFamily::Plate, kGrey, "", 0},
        {"BtnYellow", SpriteFamily::Button, Rgba{255, 204, 70, 255}, "", 0},
        {"BtnClose", SpriteFamily::Close, std::nullopt, "", 0},
        {"RedPoint", SpriteFamily::RedDot, Rgba{240, 98, 96, 255}, "", 0},
        {"red_dot", SpriteFamily::RedDot, Rgba{240, 98, 96, 255}, "", 0},
        {"img_card_vonta4_dog06", SpriteFamily::Card, std::nullopt, "dog", 6},
        {"img_card_carpet01", SpriteFamily::Card, std::nullopt, "", 1},
        {"img_card_beardoll01", SpriteFamily::Card, std::nullopt, "bear", 1},
        {"vonta4_cat03", SpriteFamily::Pet, std::nullopt, "cat", 3},
        {"img_frontdesk01_part01", SpriteFamily::Machine, std::nullopt, "frontdesk", 1},
        {"img_bathtub02_part01", SpriteFamily::Machine, std::nullopt, "bathtub", 6},
        {"img_bed04_part05", SpriteFamily::Machine, std::nullopt, "bed", 20},
        {"img_swimmingpool0001_part20", SpriteFamily::Machine, std::nullopt, "swimmingpool", 20},
        {"icon_coin", SpriteFamily::Coin, std::nullopt, "", 0},
        {"diamond", SpriteFamily::Diamond, std::nullopt, "", 0},
        {"LevelSlider", SpriteFamily::Bar, std::nullopt, "", 0},
        {"Hud_schedule", SpriteFamily::Ring, std::nullopt, "", 0},
        {"BtnSkill4_addPeople", SpriteFamily::Skill, std::nullopt, "add", 4},
        {"icon_setting", SpriteFamily::Icon, std::nullopt, "setting", 0},
        {"arrow_left", SpriteFamily::Arrow, std::nullopt, "", 0},
        {"panel_bg", SpriteFamily::Panel, std::nullopt, "", 0},
        {"", SpriteFamily::Blank, std::nullopt, "", 0},
        {"UISprite", SpriteFamily::Blank, std::nullopt, "", 0},
        {"qwertz_77", SpriteFamily::Generic, std::nullopt, "", 77},
    };
    for (const auto& c : cases) {
        const SpriteTraits t = SpriteName::Classify(c.name);
        EXPECT_EQ(t.family, c.family) << c.name;
        EXPECT_EQ(t.colour, c.colour) << c.name;
        EXPECT_EQ(t.subject, c.subject) << c.name;
        EXPECT_EQ(t.stage, c.stage) << c.name;
    }
}

TEST(SpriteName, SplitsWordsCamelCaseAndNumbers) {
    // Words end at underscores, at capitals and between letters and digits. They come out in lower
    // case, and numbers keep their leading zeros, as in "04" below.
    EXPECT_EQ(SpriteName::Tokens("BtnSkill2_cola"), (std::vector<std::string>{"btn", "skill", "2", "cola"}));
    EXPECT_EQ(SpriteName::Tokens("img_bed04_part05"), (std::vector<std::string>{"img", "bed", "04", "part", "05"}));
    EXPECT_EQ(SpriteName::Tokens("Div (1)"), (std::vector<std::string>{"div", "1"}));
    // Short words count only at a word's start: a carpet is not a pet.
    EXPECT_EQ(SpriteName::Classify("carpet").family, SpriteFamily::Generic);
}

TEST(SpriteFactory, EveryNameGetsItsOwnVisiblePicture) {
    const std::vector<std::string> names = {
        "btn_lvse", "btn_huise", "btn_chengse_chang", "bg_lansediban", "BtnClose", "RedPoint", "icon_coin",
        "icon_diamond", "bar_green", "bar_bg", "ring_blue", "arrow_next", "arrow_last", "img_card_vonta4_dog06",
        "img_card_vonta4_cat05", "img_card_welcomemat01", "vonta4_dog01", "pet_rabbit", "pet_hamster", "pet_parrot",
        "pet_fox", "img_frontdesk01_part01", "img_frontdesk01_part02", "img_bathtub02_part03", "img_dresser03_part05",
        "img_bed04_part05", "img_swimmingpool0001_part01", "img_swimmingpool0001_part20", "BtnSkill2_cola",
        "icon_setting", "icon_task", "icon_egg", "icon_gift", "badge", "panel_bg", "mystery_a", "mystery_b", ""};
    // Hashes of the pictures so far. Inserting one that is already there returns false, which is
    // how two names with the same picture are caught.
    std::set<std::uint64_t> seen;
    for (const auto& name : names) {
        const PixelImage a = SpriteFactory::Draw(name, 128, 128);
        ASSERT_EQ(a.Width(), 128);
        ASSERT_EQ(a.Height(), 128);
        // 128 * 128 / 20 is 819 pixels, about a twentieth of the area, so a thin picture passes
        // but a nearly empty one does not. The empty name has to pass too.
        EXPECT_GT(a.CountOpaque(), 128 * 128 / 20) << name;  // something real is drawn
        EXPECT_TRUE(seen.insert(a.Hash()).second) << name << " looks like another name";
        // A picture dropped from a cache may have to be drawn again, so the result must not depend
        // on chance or on what was drawn before.
        EXPECT_EQ(SpriteFactory::Draw(name, 128, 128).Hash(), a.Hash()) << name << " is not deterministic";
    }
}

TEST(SpriteFactory, ButtonsFillTheirAreaAndRoundPicturesKeepTheirShape) {
    const PixelImage button = SpriteFactory::Draw("btn_lvse", 300, 100);
    EXPECT_GT(button.At(150, 50).a, 250);
    EXPECT_GT(button.At(20, 50).a, 250);         // stretched to the sides
    // Not required to be exactly zero, because a smoothed edge may leave a trace in the corner
    // pixel.
    EXPECT_LT(button.At(0, 0).a, 40);            // rounded corner
    // A round coin in a box 100 high is at most 100 wide. Centred on 150 it stays between x 100
    // and 200, so 20 is well outside.
    const PixelImage coin = SpriteFactory::Draw("icon_coin", 300, 100);
    EXPECT_GT(coin.At(150, 50).a, 250);
    EXPECT_EQ(coin.At(20, 50).a, 0);             // a coin stays round in a wide box
}

TEST(SpriteFactory, AbsurdSizesAreClampedNotFatal) {
    // A width of zero becomes 1 instead of giving an empty picture, and the negative height must
    // do no harm either.
    EXPECT_EQ(SpriteFactory::Draw("btn_lvse", 0, -4).Width(), 1);
    // Each side is limited on its own: the width is cut to kMaxSide while the height stays 8, so
    // the proportions are not kept.
    const PixelImage huge = SpriteFactory::Draw("btn_lvse", 100000, 8);
    EXPECT_EQ(huge.Width(), SpriteFactory::kMaxSide);
    EXPECT_EQ(huge.Height(), 8);
}
