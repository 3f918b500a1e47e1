/*
 * Picks and loads the sheets that a player's body wears: those of the player type, of a baby
 * record, or of a skin colour asked for by costumes. Whole-body changes go through DressBody,
 * while colour changes set head and body layers apart. BabySkin names the drawn baby, but it is
 * switched to the random skin for a moment while InitBabySkin runs, so that a random baby hides
 * its draw until the flicker ends.
 */
#include "player/PlayerCoOp.h"

#include <algorithm>
#include <iterator>

#include "Filesys/FileManager.h"
#include "Math/RNG.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "entity/PlayerConfig.h"
#include "entity/RunStateServices.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerLook.h"
#include "player/PlayerView.h"

namespace {

constexpr const char* kPlainChallengeSheet = "gfx/characters/costumes/challenge_plain.png";
constexpr int32_t kNoShootingCostume = 14;
constexpr int32_t kBlindSeed = 54;
constexpr int32_t kBlindDate = 19;
constexpr int32_t kBlindCostume = 16;
constexpr int32_t kNoShootingDate = 1;
// Babies that are never drawn at random: the untouchable one and the random one itself.
constexpr int32_t kUndrawnBabyA = 24;
constexpr int32_t kUndrawnBabyB = PlayerCoOp::kRandomBabySkin;
// Player types whose own sheets take the skin colour the costumes ask for.
constexpr int32_t kRecolouredTypes[] = {0, 1, 2, 3, 5, 6, 8, 9, 11};

// A negative achievement means that the baby has no lock.
bool IsBabyAllowed(const BabyConfig& baby)
{
    return baby.Achievement < 0 || Run::IsAchievementUnlocked(baby.Achievement);
}

} // namespace

void PlayerCoOp::UpdateSkinSprite()
{
    const PlayerConfig& config = PlayerConfig::GetPlayer(m_owner.GetPlayerType());
    // The type's own colour becomes the remembered state, against which ApplySkinColors judges
    // whether anything has changed.
    SkinColorBody = SkinColorHead = config.SkinColor;
    const StepFacts facts = Run::Facts();
    if (facts.Challenge == ChallengeFear)
        DressBody(kPlainChallengeSheet);
    else if (!config.Skin.empty())
        DressBody(config.Skin);
    // With -1 the type has no costume of its own, and the layers are rebuilt directly instead.
    if (config.Costume == -1)
        m_owner.GetCostumes().RebuildLayers();
    else
        m_owner.GetCostumes().AddNull(config.Costume);
    const int32_t date = RunState().DailySpecialDate();
    // The challenge rule holds for main players only, while the date applies to any variant.
    if ((m_owner.Variant == PlayerMain && facts.Challenge != 0 && facts.ChallengeRules.NoShooting) ||
        date == kNoShootingDate)
        m_owner.GetCostumes().AddNull(kNoShootingCostume);
    if (facts.SeedEffects.test(kBlindSeed) || date == kBlindDate)
        m_owner.GetCostumes().AddNull(kBlindCostume);
    m_owner.SetPlayerName(config.Name);
}

// Every layer of the body takes the sheet; a sheet the content lacks leaves the look as it is.
void PlayerCoOp::DressBody(const std::string& sheet)
{
    if (!ZIRK::Filesys::g_FileManager.Exists(sheet.c_str()))
        return;
    ANM2& body = m_owner.GetSprite();
    for (uint32_t layer = 0; layer < body.GetLayerCount(); ++layer)
        body.ReplaceSpritesheet(static_cast<int32_t>(layer), sheet);
    // Loaded once, after all layers have their new sheet.
    body.LoadGraphics();
}

void PlayerCoOp::ApplySkinColors(int32_t headColor, int32_t bodyColor)
{
    const int32_t type = m_owner.GetPlayerType();
    const PlayerConfig& config = PlayerConfig::GetPlayer(type);
    const bool recoloured = std::find(std::begin(kRecolouredTypes), std::end(kRecolouredTypes), type) !=
                            std::end(kRecolouredTypes);
    if (!recoloured || (headColor == SkinColorHead && bodyColor == SkinColorBody) || config.Skin.empty())
        return;
    // Remembered before the sheets are looked up, so a colour without a sheet is not searched for
    // again on the next call with the same colours.
    SkinColorHead = headColor;
    SkinColorBody = bodyColor;
    // The sprite's own sheets are the default colour's: they stay unless a costume recolours.
    if (headColor == config.SkinColor && bodyColor == config.SkinColor)
        return;
    // The default colour counts as found from the start.
    bool headFound = headColor == config.SkinColor;
    bool bodyFound = bodyColor == config.SkinColor;
    bool playerFound = false;
    PlayerCostumes& costumes = m_owner.GetCostumes();
    const std::string headSheet = costumes.GetSpritePath(config.Skin, headColor, &headFound, &playerFound);
    const std::string bodySheet = costumes.GetSpritePath(config.Skin, bodyColor, &bodyFound, &playerFound);
    // Both parts must have a sheet, otherwise neither changes and head and body keep matching.
    if (!headFound || !bodyFound)
        return;
    ANM2& body = m_owner.GetSprite();
    for (int32_t s = 0; s < PlayerCostumes::kLayerSlots; ++s)
        body.ReplaceSpritesheet(s, costumes.LayerMap[s].BodyLayer ? bodySheet : headSheet);
    body.LoadGraphics();
}

void PlayerCoOp::InitBabySkin()
{
    const EntityConfig* store = GetEntityConfig();
    const int32_t babies = store != nullptr ? static_cast<int32_t>(store->Babies.size()) : 0;
    int32_t baby = -1;
    // Skins 0 to 58 are indexes into the baby list, and 59 means that the subtype is the index. An
    // index outside the list is logged and the body keeps its sheets.
    if (BabySkin >= 0 && BabySkin < BABY_BASIC)
    {
        if (BabySkin >= babies)
            Log(LOG_ASSERT, "Baby list is smaller than requested baby %d!", BabySkin);
        else
            baby = BabySkin;
    }
    else if (BabySkin == BABY_BASIC)
    {
        if (m_owner.SubType < BABY_BASIC || m_owner.SubType >= babies)
            Log(LOG_ASSERT, "Bad baby basic id %d", m_owner.SubType);
        else
            baby = m_owner.SubType;
    }
    if (baby >= 0)
        DressBody(store->Babies[static_cast<size_t>(baby)].Skin);
}

void PlayerCoOp::DressNewBaby()
{
    // The drawn skin is set aside and put back, so only the sheets show the random baby while the
    // effects follow the draw.
    const int32_t drawn = BabySkin;
    if (RandomBaby)
        BabySkin = kRandomBabySkin;
    InitBabySkin();
    BabySkin = drawn;
}

// Its arrival ends in a flicker, and the flicker ends in the skin it drew.
void PlayerCoOp::UpdateRandomBabyLook()
{
    // Runs in two stages: the end of the arrival starts the flicker, and the end of the flicker
    // loads the drawn skin.
    if (!RandomBaby || !m_owner.GetLook().IsExtraAnimationFinished())
        return;
    if (m_owner.GetSprite().IsFinished("Appear"))
        m_owner.GetLook().PlayExtraAnimation("Glitch");
    else if (m_owner.GetSprite().IsFinished("Glitch"))
        InitBabySkin();
}

void PlayerCoOp::RerollRandomBaby()
{
    if (m_owner.Variant != PlayerCoopBaby || !RandomBaby)
        return;
    // The random skin is loaded before the new draw is stored; UpdateRandomBabyLook loads the new
    // one after the flicker.
    BabySkin = kRandomBabySkin;
    InitBabySkin();
    m_owner.SubType = SelectBabySubType(m_owner.BabyGeneratorSeed());
    // Subtype 12 gives skin 12, while subtype 70 gives 59, and InitBabySkin then reads 70 from the
    // subtype.
    BabySkin = std::min(m_owner.SubType, kBasicBabySkin);
    m_owner.GetLook().PlayExtraAnimation("Glitch");
}

int32_t PlayerCoOp::SelectBabySubType(uint32_t babySeed)
{
    const EntityConfig* store = GetEntityConfig();
    int32_t allowed[PlayerConfig::kMaxBabyId + 1];
    int32_t count = 0;
    if (store != nullptr)
        for (const BabyConfig& baby : store->Babies)
            if (baby.Id >= 0 && baby.Id != kUndrawnBabyA && baby.Id != kUndrawnBabyB && IsBabyAllowed(baby) &&
                count <= PlayerConfig::kMaxBabyId)
                allowed[count++] = baby.Id;
    // Nothing to choose from would also mean a remainder by zero below, so the basic baby is
    // returned.
    if (count == 0)
    {
        Log(LOG_INFO, "[err] Couldn't select a baby subtype!\n");
        return BABY_BASIC;
    }
    // A fresh generator makes the choice repeatable: the same seed and the same unlocked babies
    // give the same result. With 5 allowed, a draw of 12 picks index 2.
    RNG rng;
    rng.SetSeed(babySeed, RNG::kDefaultShiftIdx);
    return allowed[rng.Next() % static_cast<uint32_t>(count)];
}
