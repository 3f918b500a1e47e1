/*
 * Sets up how co-op players look and which bodies come with them. The two linked types get a
 * second player of the opposite type, and a linked body can be spawned and tied to the player.
 * Whole-body sheets go through one routine, while costumes ask for recoloured head and body sheets
 * separately. A randomly drawn baby passes through steps held in BabySkin, SubType and the running
 * animation: first the random skin, then a flicker, then the skin it drew.
 */
#include <algorithm>
#include <iterator>

#include "Filesys/FileManager.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/PlayerConfig.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kPlainChallengeSheet = "gfx/characters/costumes/challenge_plain.png";
constexpr int32_t kNoShootingCostume = 14;
constexpr int32_t kBlindSeed = 54;
constexpr int32_t kBlindDate = 19;
constexpr int32_t kBlindCostume = 16;
constexpr int32_t kNoShootingDate = 1;
// Babies that are never drawn at random: the untouchable one and the random one itself.
constexpr int32_t kUndrawnBabyA = 24;
constexpr int32_t kUndrawnBabyB = Entity_Player::kRandomBabySkin;
constexpr float kTetherScale = 120.0f;
// Player types whose own sheets take the skin colour the costumes ask for.
constexpr int32_t kRecolouredTypes[] = {0, 1, 2, 3, 5, 6, 8, 9, 11};

bool IsFirstPlayer(const Entity_Player* player)
{
    return Run::FirstPlayerIfAny() == player;
}

bool IsBabyAllowed(const BabyConfig& baby)
{
    return baby.Achievement < 0 || Run::IsAchievementUnlocked(baby.Achievement);
}

} // namespace

bool Entity_Player::IsSubPlayer() const
{
    // A twin that has become the first player stops counting as a sub-player, even though its flag
    // stays set.
    return Variant == PlayerMain && m_isSubPlayer && !IsFirstPlayer(this);
}

// For the two linked types this makes the missing twin once; for any other type it clears away a
// twin and linked body left from before. A sub-player returns at once, so twins make no twins of
// their own.
void Entity_Player::InitSubPlayer()
{
    if (m_isSubPlayer)
        return;
    const bool linkedType = PlayerType == PlayerTypeBoneHalf || PlayerType == PlayerTypeSoulHalf;
    if (linkedType)
    {
        if (SubPlayer != nullptr)
            return;
        auto* twin = new Entity_Player();
        // The flag is set before Init runs, so code reached from there already sees a sub-player.
        twin->m_isSubPlayer = true;
        twin->SetItemConfig(m_itemConfig);
        SubPlayer = twin;
        const int32_t twinType = PlayerType == PlayerTypeBoneHalf ? PlayerTypeSoulHalf : PlayerTypeBoneHalf;
        twin->Init(EntPlayer, Variant, twinType, InitSeed);
        return;
    }
    // Only a twin that is not in the entity list is deleted here, after its references are
    // cleared. One that is in the list stays alive and is just forgotten by this player.
    if (SubPlayer != nullptr && !SubPlayer->IsInList())
    {
        SubPlayer->ClearReferences();
        delete SubPlayer;
    }
    SubPlayer = nullptr;
    if (Entity* body = LinkedBody.Get())
    {
        ActiveRoom().Spawn(EntEffect, EffectPoof, body->Position, Vector2(), nullptr, 0, Random());
        body->Remove();
        SetTracked(LinkedBody, nullptr);
    }
}

void Entity_Player::SpawnLinkedBody()
{
    if (Entity* old = LinkedBody.Get())
        old->Remove();
    SetTracked(LinkedBody, nullptr);
    Entity* body = ActiveRoom().Spawn(EntFamiliar, CoopFamiliarLinkedBody, Position, Vector2(), this, 0, Random());
    if (body == nullptr)
        return;
    body->SetSize(Size, SizeMulti, 12);
    body->GetSprite().Scale = m_spriteScale;
    body->SetColor(ComputeColor(), -1, 255, false, true);
    body->ClearEntityFlags(EntityFlag::Appearing);
    SetTracked(LinkedBody, body);
    Entity* tether = ActiveRoom().Spawn(EntEffect, CoopEffectTether, Position, Vector2(), nullptr, 0, Random());
    if (tether != nullptr)
        tether->TieBetween(body, this, kTetherScale);
}

// Moves the player first, then the familiars that belong to it. The linked body lands exactly on
// the player, while orbiting and following familiars are asked for their own placement. With no
// entity list only the player moves.
void Entity_Player::SetPositionWithFamiliars(const Vector2& position)
{
    Position = position;
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryType(EntFamiliar, -1, -1, false, false))
    {
        auto* familiar = Entity_Familiar::FromEntity(entity);
        if (familiar == nullptr || familiar->GetPlayer() != this)
            continue;
        if (familiar->Variant == CoopFamiliarLinkedBody)
            familiar->Position = position;
        else if (familiar->OrbitLayer >= 0 || familiar->IsFollower || familiar->Variant == CoopFamiliarOrbitGuide)
            familiar->Position = familiar->GetPlacementPosition(true);
    }
}

bool Entity_Player::IsAppearing() const
{
    return (ExtraAnimOnBody && m_sprite.IsPlaying("Appear")) || (ExtraAnimOnCopy && ExtraAnimSprite.IsPlaying("Appear"));
}

void Entity_Player::OnGrabbedByNPC()
{
    if (Variant == PlayerMain)
    {
        CarryOff();
        return;
    }
    if (PlayerManager* players = Run::Players())
        players->RemovePlayer(this);
}

void Entity_Player::UpdateSkinSprite()
{
    const PlayerConfig& config = PlayerConfig::GetPlayer(PlayerType);
    SkinColorBody = SkinColorHead = config.SkinColor;
    const StepFacts facts = Run::Facts();
    if (facts.Challenge == ChallengeFear)
        DressBody(kPlainChallengeSheet);
    else if (!config.Skin.empty())
        DressBody(config.Skin);
    if (config.Costume == -1)
        Costumes.RebuildLayers();
    else
        Costumes.AddNull(config.Costume);
    const int32_t date = RunState().DailySpecialDate();
    // The challenge rule applies to main players alone, but the daily date adds the costume for
    // every variant.
    if ((Variant == PlayerMain && facts.Challenge != 0 && facts.ChallengeRules.NoShooting) || date == kNoShootingDate)
        Costumes.AddNull(kNoShootingCostume);
    if (facts.SeedEffects.test(kBlindSeed) || date == kBlindDate)
        Costumes.AddNull(kBlindCostume);
    Name = config.Name;
}

// Every layer of the body takes the sheet; a sheet the content lacks leaves the look as it is.
void Entity_Player::DressBody(const std::string& sheet)
{
    if (!ZIRK::Filesys::g_FileManager.Exists(sheet.c_str()))
        return;
    for (uint32_t layer = 0; layer < m_sprite.GetLayerCount(); ++layer)
        m_sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), sheet);
    m_sprite.LoadGraphics();
}

// Gives head and body layers the sheets of the colours the costumes ask for. It does nothing for
// types outside the recoloured list, for colours already in force or for a character without a
// skin path.
void Entity_Player::ApplySkinColors(int32_t headColor, int32_t bodyColor)
{
    const PlayerConfig& config = PlayerConfig::GetPlayer(PlayerType);
    const bool recoloured = std::find(std::begin(kRecolouredTypes), std::end(kRecolouredTypes), PlayerType) !=
                            std::end(kRecolouredTypes);
    if (!recoloured || (headColor == SkinColorHead && bodyColor == SkinColorBody) || config.Skin.empty())
        return;
    // The colours are recorded before the sheets are looked up, so a failed lookup is not repeated
    // by the next call with the same pair.
    SkinColorHead = headColor;
    SkinColorBody = bodyColor;
    // The sprite's own sheets are the default colour's: they stay unless a costume recolours.
    if (headColor == config.SkinColor && bodyColor == config.SkinColor)
        return;
    // A part in its default colour starts as found. With default 0, head 0 and body 3, the body
    // flag starts false and must be set by the lookup; if either flag ends false, neither part is
    // changed.
    bool headFound = headColor == config.SkinColor;
    bool bodyFound = bodyColor == config.SkinColor;
    bool playerFound = false;
    const std::string headSheet = Costumes.GetSpritePath(config.Skin, headColor, &headFound, &playerFound);
    const std::string bodySheet = Costumes.GetSpritePath(config.Skin, bodyColor, &bodyFound, &playerFound);
    if (!headFound || !bodyFound)
        return;
    for (int32_t s = 0; s < kLayerSlots; ++s)
        m_sprite.ReplaceSpritesheet(s, Costumes.LayerMap[s].BodyLayer ? bodySheet : headSheet);
    m_sprite.LoadGraphics();
}

// Picks the baby's row and dresses it in that skin. Below BABY_BASIC the skin number is the row
// itself; at BABY_BASIC the row comes from SubType. Without a config the list counts as empty, so
// no row is chosen and the store is not read.
void Entity_Player::InitBabySkin()
{
    const EntityConfig* store = GetEntityConfig();
    const int32_t babies = store != nullptr ? static_cast<int32_t>(store->Babies.size()) : 0;
    int32_t baby = -1;
    if (BabySkin >= 0 && BabySkin < BABY_BASIC)
    {
        if (BabySkin >= babies)
            Log(LOG_ASSERT, "Baby list is smaller than requested baby %d!", BabySkin);
        else
            baby = BabySkin;
    }
    else if (BabySkin == BABY_BASIC)
    {
        if (SubType < BABY_BASIC || SubType >= babies)
            Log(LOG_ASSERT, "Bad baby basic id %d", SubType);
        else
            baby = SubType;
    }
    if (baby >= 0)
        DressBody(store->Babies[static_cast<size_t>(baby)].Skin);
}

// BabySkin holds the random skin only during the call and then gets the drawn value back, which
// UpdateRandomBabyLook needs to reveal it after the flicker.
void Entity_Player::DressNewBaby()
{
    const int32_t drawn = BabySkin;
    if (RandomBaby)
        BabySkin = kRandomBabySkin;
    InitBabySkin();
    BabySkin = drawn;
}

// Its arrival ends in a flicker, and the flicker ends in the skin it drew.
void Entity_Player::UpdateRandomBabyLook()
{
    if (!RandomBaby || !IsExtraAnimationFinished())
        return;
    if (m_sprite.IsFinished("Appear"))
        PlayExtraAnimation("Glitch");
    else if (m_sprite.IsFinished("Glitch"))
        InitBabySkin();
}

void Entity_Player::RerollRandomBaby()
{
    if (Variant != PlayerCoopBaby || !RandomBaby)
        return;
    BabySkin = kRandomBabySkin;
    InitBabySkin();
    SubType = SelectBabySubType();
    // Ids up to kBasicBabySkin are their own skin; higher ones are cut to it and keep the real id
    // in SubType. The new skin shows only once UpdateRandomBabyLook sees the flicker end.
    BabySkin = std::min(SubType, kBasicBabySkin);
    PlayExtraAnimation("Glitch");
}

int32_t Entity_Player::SelectBabySubType()
{
    const EntityConfig* store = GetEntityConfig();
    // One place for each id from 0 to kMaxBabyId; the count test in the loop stops the writing
    // when the array is full.
    int32_t allowed[PlayerConfig::kMaxBabyId + 1];
    int32_t count = 0;
    if (store != nullptr)
        for (const BabyConfig& baby : store->Babies)
            if (baby.Id >= 0 && baby.Id != kUndrawnBabyA && baby.Id != kUndrawnBabyB && IsBabyAllowed(baby) &&
                count <= PlayerConfig::kMaxBabyId)
                allowed[count++] = baby.Id;
    if (count == 0)
    {
        Log(LOG_INFO, "[err] Couldn't select a baby subtype!\n");
        return BABY_BASIC;
    }
    const PlayerManager* players = Run::Players();
    RNG rng;
    // A local generator takes the manager's seed, so drawing here does not advance the manager's
    // own. The same seed and list give the same baby: with five allowed and a draw of 13, index 3
    // is taken.
    rng.SetSeed(players != nullptr ? players->GetBabyRNG().GetSeed() : RNG::kDefaultSeed, RNG::kDefaultShiftIdx);
    return allowed[rng.Next() % static_cast<uint32_t>(count)];
}
