/*
 * Loads the sprites that mods bring for added player types and cards, and draws them on request.
 * LoadModGraphics keeps the sprites in owning vectors and enters raw pointers to them in maps by
 * type or card number; the Render methods look a sprite up there and play the animation named
 * after the type or card. The maps hold good for one numbering, so ReleaseModGraphics has to empty
 * them before types and cards are numbered anew. Loading needs the entity and item configurations
 * to hold the mods' records already.
 */
#include <memory>

#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "core/ids/CardPillIds.h"
#include "entity/CardFronts.h"
#include "entity/EntityConfig.h"
#include "items/ItemConfig.h"
#include "mods/ModDrawLog.h"
#include "mods/ModManager.h"

using ZIRK::Math::Vector2;

namespace {

// The game's own player types and cards; mods' graphics stand for those after them.
constexpr int32_t kBuiltInPlayerTypes = 18;

const std::vector<PlayerConfig>* PlayerTypes()
{
    const EntityConfig* config = GetEntityConfig();
    return config != nullptr ? &config->Players : nullptr;
}

// The name a player type's animations carry; null, after the message, for an unknown type.
const char* PlayerTypeName(int32_t playerType)
{
    const std::vector<PlayerConfig>* players = PlayerTypes();
    if (players == nullptr || playerType < 0 || static_cast<size_t>(playerType) >= players->size())
    {
        Log(LOG_ASSERT, "PlayerID out of bounds\n");
        return nullptr;
    }
    return (*players)[static_cast<size_t>(playerType)].Name.c_str();
}

const ItemConfig::Card* CardOf(int32_t cardId)
{
    const ItemConfig* items = Run::ItemConfiguration();
    return items != nullptr ? items->GetCard(cardId) : nullptr;
}

// A damaged file reads as a sprite without animations: the mod goes without those graphics,
// and the log says which file.
bool LoadSprite(ANM2& sprite, const std::string& path)
{
    if (sprite.Load(path) && sprite.AnimationCount != 0)
        return true;
    Log(LOG_WARN, "[ModManager] %s could not be read or holds no animation; the mod's graphics in it are not used\n",
        path.c_str());
    return false;
}

void DrawAnimation(ANM2& sprite, const char* animation, const Vector2& position, const char* what)
{
    // One sprite can serve several types or cards, so the animation is chosen again before each
    // drawing.
    sprite.Play(animation, false);
    sprite.Render(position);
    ModDrawLog::Write("%s %s at %.1f,%.1f", what, animation, position.X, position.Y);
}

void DrawPortrait(ModCharacterSprites* sprites, int32_t playerType, const Vector2& position, const ColorMod& color,
                  float scale, const char* what)
{
    // Looked up before the sprites are tested, so a type out of range is logged even when no mod
    // draws it.
    const char* name = PlayerTypeName(playerType);
    if (name == nullptr || sprites == nullptr)
        return;
    // Colour and scale are set on every call because the character portrait and the player
    // portrait share this sprite and would otherwise show the last caller's values.
    sprites->CharacterPortraits.SetColor(color);
    sprites->CharacterPortraits.SetScale(Vector2(scale, scale));
    DrawAnimation(sprites->CharacterPortraits, name, position, what);
}

} // namespace

void ModManager::LoadModGraphics(const std::string& prefix)
{
    LoadCharacterSprites(prefix);
    LoadCardFronts(prefix);
}

void ModManager::LoadCharacterSprites(const std::string& prefix)
{
    const std::string menu = prefix + "CharacterMenu.anm2";
    const std::string portraits = prefix + "CharacterPortraits.anm2";
    const std::string death = prefix + "Death Screen.anm2";
    // The three files work as a set: if one is absent or unusable, none is used, and entries made
    // by earlier mods stay in the map.
    if (!ResourcePaths::Exists(menu) || !ResourcePaths::Exists(portraits) || !ResourcePaths::Exists(death))
        return;
    auto sprites = std::make_unique<ModCharacterSprites>();
    if (!LoadSprite(sprites->CharacterMenu, menu) || !LoadSprite(sprites->CharacterPortraits, portraits) ||
        !LoadSprite(sprites->DeathScreen, death))
        return;
    const std::vector<PlayerConfig>* players = PlayerTypes();
    // Counts up from the first type after the game's own: with 20 types in the list, 18 and 19 are
    // tried. Without a configuration none is.
    for (size_t type = kBuiltInPlayerTypes; players != nullptr && type < players->size(); ++type)
    {
        const std::string& name = (*players)[type].Name;
        // A type is taken only when all three sprites animate its name, so the Render methods find
        // the animation whichever sprite they use. The assignment replaces an earlier mod's entry,
        // so the last one loaded wins.
        if (sprites->CharacterMenu.GetAnimationData(name) != nullptr &&
            sprites->CharacterPortraits.GetAnimationData(name) != nullptr &&
            sprites->DeathScreen.GetAnimationData(name) != nullptr)
            m_characterSpritesByType[static_cast<int32_t>(type)] = sprites.get();
    }
    // Moving the pointer leaves the sprites at their address, so the map entries made above stay
    // valid, also when the vector grows. A set that matched no type is kept too.
    m_characterSprites.push_back(std::move(sprites));
}

void ModManager::LoadCardFronts(const std::string& prefix)
{
    const std::string path = prefix + "ui_CardFronts.anm2";
    if (!ResourcePaths::Exists(path))
        return;
    auto sprite = std::make_unique<ANM2>();
    if (!LoadSprite(*sprite, path))
        return;
    const ItemConfig* items = Run::ItemConfiguration();
    const size_t cardCount = items != nullptr ? items->GetCards().size() : 0;
    // Each added card whose name the sprite animates is entered twice, in the map for
    // RenderCardFront and in ModCardFronts by file and name; ReleaseModGraphics empties both.
    for (size_t id = CardFirstModded; id < cardCount; ++id)
    {
        const ItemConfig::Card* card = items->GetCard(static_cast<int32_t>(id));
        if (card != nullptr && sprite->GetAnimationData(card->Name) != nullptr)
        {
            m_cardFrontsById[static_cast<int32_t>(id)] = sprite.get();
            ModCardFronts().Add(static_cast<int32_t>(id), sprite->GetFilename(), card->Name);
        }
    }
    m_cardFronts.push_back(std::move(sprite));
}

void ModManager::ReleaseModGraphics()
{
    // The maps go before the vectors that own what they point to, so no entry is left dangling.
    m_characterSpritesByType.clear();
    m_characterSprites.clear();
    m_cardFrontsById.clear();
    ModCardFronts().Clear();
    m_cardFronts.clear();
}

ModCharacterSprites* ModManager::CharacterSpritesOf(int32_t playerType) const
{
    const auto found = m_characterSpritesByType.find(playerType);
    return found != m_characterSpritesByType.end() ? found->second : nullptr;
}

ANM2* ModManager::CardFrontOf(int32_t cardId) const
{
    const auto found = m_cardFrontsById.find(cardId);
    return found != m_cardFrontsById.end() ? found->second : nullptr;
}

void ModManager::RenderCharacterMenuSprite(int32_t playerType, const Vector2& position)
{
    const char* name = PlayerTypeName(playerType);
    if (ModCharacterSprites* sprites = CharacterSpritesOf(playerType); name != nullptr && sprites != nullptr)
        DrawAnimation(sprites->CharacterMenu, name, position, "character menu");
}

void ModManager::RenderCharacterPortrait(int32_t playerType, const Vector2& position, const ColorMod& color,
                                         float scale)
{
    DrawPortrait(CharacterSpritesOf(playerType), playerType, position, color, scale, "character portrait");
}

void ModManager::RenderPlayerPortrait(int32_t playerType, const Vector2& position, const ColorMod& color, float scale)
{
    DrawPortrait(CharacterSpritesOf(playerType), playerType, position, color, scale, "player portrait");
}

void ModManager::RenderDeathPortrait(int32_t playerType, const Vector2& position)
{
    const char* name = PlayerTypeName(playerType);
    if (ModCharacterSprites* sprites = CharacterSpritesOf(playerType); name != nullptr && sprites != nullptr)
        DrawAnimation(sprites->DeathScreen, name, position, "death portrait");
}

void ModManager::RenderCardFront(int32_t cardId, const Vector2& position)
{
    // Both are needed: the sprite comes from the map, while the animation's name is read from the
    // current item configuration.
    ANM2* sprite = CardFrontOf(cardId);
    const ItemConfig::Card* card = CardOf(cardId);
    if (sprite != nullptr && card != nullptr)
        DrawAnimation(*sprite, card->Name.c_str(), position, "card front");
}
