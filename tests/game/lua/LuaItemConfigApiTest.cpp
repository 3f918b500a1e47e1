/*
 * Checks how scripts read the item configuration: its fields, its read-only records and the search
 * by name. SetUp parses three small XML texts into the manager's configuration and keeps the
 * script object for it in the global C. The tables of scripts then ask for records by id or by
 * name, and one test tries to write to them. The last test has no game at all and expects empty
 * answers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "items/ItemConfig.h"

namespace {

// The ids have gaps on purpose of use below: 6 is a trinket but no collectible. Two trinkets share
// one name, which the search by name relies on.
constexpr const char* kLuaItemConfigApiItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="5" name="Plain Charm" description="Steady" maxhearts="2" devilprice="2" />
  <active id="7" name="Plain Button" maxcharges="4" />
  <trinket id="3" name="Small Stone" />
  <trinket id="4" name="Small Stone" />
  <trinket id="6" name="Bent Nail" />
</items>)";
// The record is tied to collectible 5 by its id. Its path is relative to anm2root, and the two are
// joined when read.
constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="5" type="passive" anm2path="charm.anm2" priority="3" skinColor="2" isFlying="true" />
</costumes>)";
// The card has no achievement and the pill effect no wavemode, so that the defaults can be
// checked.
constexpr const char* kPocket = R"(<pocketitems>
  <card id="1" name="First Card" hud="CardA" wavemode="false" />
  <pilleffect id="2" name="Quiet Pill" achievement="12" />
</pocketitems>)";

// The manager's configuration of a headless run, filled with a few records.
class LuaItemConfigApiTest : public ::testing::Test
{
protected:
    // The texts are parsed from memory, with their length given by strlen; the file names are
    // passed only beside them. C is fetched last, when the configuration is filled.
    void SetUp() override
    {
        ItemConfig& config = m_world.GetManager().GetItemConfig();
        config.ReadItems("items.xml", kLuaItemConfigApiItems, std::strlen(kLuaItemConfigApiItems), nullptr);
        config.ReadCostumes("costumes.xml", kCostumes, std::strlen(kCostumes), nullptr);
        config.ReadPocketItems("pocketitems.xml", kPocket, std::strlen(kPocket), false);
        m_script.Run("C = Vemor.GetItemConfig()");
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaItemConfigApiTest, RecordsReadTheirFieldsAndKinds)
{
    // Several fields are joined into one text to keep a case short. "22" is 2 heart containers and
    // a price of 2. In the costume case 5 is the id, then come the path, priority 3, the word
    // integer, colour 2 and the flag. Left-out attributes show their defaults: -1 for the
    // achievement and true for the wave mode. Size is 553 although only two collectibles were
    // read, so a script that walks the list must expect nil in between.
    const struct
    {
        const char* script;
        const char* result;
    } cases[] = {
        {"local i = C:GetCollectible(5) return i.Name .. '|' .. i.Description .. '|' .. i.AddMaxHearts .. i.DevilPrice",
         "Plain Charm|Steady|22"},
        {"local i = C:GetCollectible(7) return i.MaxCharges .. tostring(i:IsCollectible()) .. tostring(i:IsTrinket())",
         "4truefalse"},
        {"local i = C:GetTrinket(3) return i.Name .. tostring(i:IsTrinket()) .. tostring(i:IsNull())",
         "Small Stonetruefalse"},
        {"local c = C:GetCollectible(5).Costume "
         "return c.ID .. c.Anm2Path .. c.Priority .. math.type(c.SkinColor) .. c.SkinColor .. tostring(c.IsFlying)",
         "5gfx/characters/charm.anm23integer2true"},
        {"local c = C:GetCard(1) return c.Name .. c.HudAnim .. tostring(c.WaveModeAllowed) .. c.AchievementID",
         "First CardCardAfalse-1"},
        {"local p = C:GetPillEffect(2) return p.Name .. p.AchievementID .. tostring(p.WaveModeAllowed)",
         "Quiet Pill12true"},
        {"return tostring(C:GetCollectible(6)) .. tostring(C:GetCollectible(-1)) .. tostring(C:GetCard(54))",
         "nilnilnil"},
        {"return C:GetCollectibles().Size .. ' ' .. C:GetCollectibles():Get(5).Name", "553 Plain Charm"},
        {"return tostring(ItemConfig.Config.IsValidCollectible(5)) .. "
         "tostring(ItemConfig.Config.IsValidCollectible(0))",
         "truefalse"},
        {"return tostring(ItemConfig.Config.ShouldAddCostumeOnPickup(C:GetCollectible(5))) .. "
         "tostring(ItemConfig.Config.ShouldAddCostumeOnPickup(C:GetCollectible(7)))",
         "truefalse"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script), c.result) << c.script;
}

// Every record comes out as a read-only view: scripts read the configuration, never change it.
TEST_F(LuaItemConfigApiTest, RecordsAreReadOnlyViews)
{
    // One assignment for each kind of record, and one for the costume inside a collectible, which
    // must be as closed as its owner.
    for (const char* assignment : {"C:GetCollectible(5).Name = 'Other'", "C:GetCollectible(5).Costume.Priority = 9",
                                   "C:GetCard(1).Name = 'Other'", "C:GetPillEffect(2).ID = 3"})
    {
        const std::string error = Run(assignment);
        EXPECT_NE(error.find("no member named"), std::string::npos) << assignment << ": " << error;
    }
    // An error message alone would not prove that nothing was written, so two of the values are
    // read again in C++.
    const ItemConfig& config = m_world.GetManager().GetItemConfig();
    EXPECT_EQ(config.GetCollectible(5)->Name, "Plain Charm");
    EXPECT_EQ(config.GetCollectible(5)->Costume.Priority, 3);
}

// Names are compared whole and exactly, the last record of a name wins; a name no record has
// gives -1.
TEST_F(LuaItemConfigApiTest, IdsAreFoundByName)
{
    // Ids 3 and 4 are both called 'Small Stone', and the answer is 4. The lower-case name and the
    // shortened 'Small' find nothing, as neither case folding nor partial matches are done.
    const struct
    {
        const char* script;
        const char* result;
    } cases[] = {
        {"return Vemor.GetItemIdByName('Plain Button')", "7"},
        {"return Vemor.GetItemIdByName('plain button')", "-1"},
        {"return Vemor.GetTrinketIdByName('Small Stone')", "4"},
        {"return Vemor.GetTrinketIdByName('Bent Nail')", "6"},
        {"return Vemor.GetTrinketIdByName('Small')", "-1"},
        {"return Vemor.GetCardIdByName('First Card')", "1"},
        {"return Vemor.GetPillEffectByName('Quiet Pill')", "2"},
        {"return Vemor.GetPillEffectByName('')", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script), c.result) << c.script;
}

TEST(LuaItemConfigApiNoGameTest, NoConfigWithoutTheManager)
{
    // An engine without a PlayWorld: the configuration is nil, and the searches still answer -1
    // without raising an error.
    ScriptEngine script;
    EXPECT_EQ(script.Run("return tostring(Vemor.GetItemConfig()) .. Vemor.GetItemIdByName('x') .. "
                         "Vemor.GetCardIdByName('x')"),
              "nil-1-1");
}

} // namespace
