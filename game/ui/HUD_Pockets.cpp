/*
 * Draws the pocket cards and pills in the lower right corner, with a name beside the first one.
 * RenderPocketItems places both slots, RenderPocketIcon picks the sprite and frame, and
 * RenderPocketName asks PocketItemName for the text, garbles it if the run wants that and sets it
 * flush right against the icon. The seed flags in m_frame affect the text and the choice of card
 * front alike, so a hidden name is not given away by the picture.
 */
#include "ui/HUD.h"

#include <algorithm>
#include <cstdio>

#include "Graphics/DisplayValues.h"
#include "System/TextHelpers.h"
#include "core/ids/CardPillIds.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "ui/HudDrawLog.h"
#include "ui/Minimap.h"

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kCardKindCount = 13;

// One frame number serves both sizes, so the large and small animations must keep their frames in
// the same order.
struct CardLook
{
    const char* Large;
    const char* Small;
    int32_t Frame;
};

// Each card kind's animations on the cards-and-pills sprite and their frame.
constexpr CardLook kCardLooks[kCardKindCount] = {
    {"Cards", "CardsSmall", 1},     {"Cards", "CardsSmall", 0},     {"Cards", "CardsSmall", 1},
    {"Runes", "RunesSmall", 0},     {"Runes", "RunesSmall", 1},     {"Pickups", "PickupsSmall", 1},
    {"Pickups", "PickupsSmall", 0}, {"Runes", "RunesSmall", 2},     {"Cards", "CardsSmall", 2},
    {"Cards", "CardsSmall", 3},     {"Cards", "CardsSmall", 4},     {"Cards", "CardsSmall", 5},
    {"Cards", "CardsSmall", 6},
};

// Kinds outside the table draw as the first kind in the large slot and as a plain small card.
CardLook LookOfKind(int32_t kind, bool large)
{
    if (kind >= 0 && kind < kCardKindCount)
        return kCardLooks[kind];
    return large ? kCardLooks[0] : CardLook{"Cards", "CardsSmall", 1};
}

} // namespace

void HUD::RenderPocketItems(const Entity_Player& player, float k)
{
    const float w = ZIRK::Graphics::ScreenWidth;
    const float h = ZIRK::Graphics::ScreenHeight;
    const Entity_Player::PocketItem second = player.Pocket.GetPocketItem(1);
    // The second slot has its own check and comes first, because an empty first slot ends the
    // method. It gets the small icon and no name.
    if (second.Id != 0)
        RenderPocketIcon(second.Id, second.IsCard, Vector2(w - 24.0f + 16.0f * k, h - 34.0f + 6.0f * k), false);
    const Entity_Player::PocketItem first = player.Pocket.GetPocketItem(0);
    if (first.Id == 0)
        return;
    const Vector2 slot(w - 28.0f + 16.0f * k, h - 18.0f + 6.0f * k);
    RenderPocketIcon(first.Id, first.IsCard, slot, true);
    RenderPocketName(first.Id, first.IsCard, slot);
}

void HUD::RenderPocketIcon(int32_t id, bool isCard, const Vector2& at, bool large)
{
    if (!isCard)
    {
        // Pill ids start at 1 and frames at 0, so pill 1 uses frame 0.
        const float frame = static_cast<float>(id - 1);
        const char* animation = large ? "Pills" : "PillsSmall";
        HudDrawLog::Write("pocket %s frame %.0f at %.0f,%.0f", animation, frame, at.X, at.Y);
        m_cardsPillsSprite.SetFrame(animation, frame);
        m_cardsPillsSprite.Render(at);
        return;
    }
    const ItemConfig::Card* card = m_frame.Items != nullptr ? m_frame.Items->GetCard(id) : nullptr;
    // A card's own front needs its name on view: the seed that hides card names hides it too.
    if (large && card != nullptr && !card->HudAnim.empty() && !m_frame.HiddenCardNames)
    {
        const Vector2 front = at - Vector2(3.0f, 0.0f);
        // A mod's cards after the ones the game ships draw through the mods' own graphics.
        if (id > CardLastBundled)
        {
            g_ModManager.RenderCardFront(id, front);
            return;
        }
        HudDrawLog::Write("pocket front %s at %.0f,%.0f", card->HudAnim.c_str(), front.X, front.Y);
        m_cardFrontsSprite.SetFrame(card->HudAnim.c_str(), 0.0f);
        m_cardFrontsSprite.Render(front);
        return;
    }
    // Reached by small cards, cards without a front and cards whose names are hidden. An unknown
    // card counts as kind 0.
    const CardLook look = LookOfKind(card != nullptr ? card->CardType : 0, large);
    const char* animation = large ? look.Large : look.Small;
    HudDrawLog::Write("pocket %s frame %d at %.0f,%.0f", animation, look.Frame, at.X, at.Y);
    m_cardsPillsSprite.SetFrame(animation, static_cast<float>(look.Frame));
    m_cardsPillsSprite.Render(at);
}

// The text is borrowed from the item configuration or is a literal, so callers must not free it or
// keep it beyond the configuration's life.
const char* HUD::PocketItemName(int32_t id, bool isCard) const
{
    if (m_frame.HiddenPocketNames || (isCard && m_frame.HiddenCardNames))
        return "???";
    if (isCard)
    {
        const ItemConfig::Card* card = m_frame.Items != nullptr ? m_frame.Items->GetCard(id) : nullptr;
        if (card == nullptr)
            return "";
        // While the map action is held, the card's description takes the place of its name.
        const bool mapHeld = m_frame.Map != nullptr && m_frame.Map->IsActionHeld();
        return mapHeld ? card->Description.c_str() : card->Name.c_str();
    }
    // A pill's name stays hidden until the pool has it identified. Its effect is looked up through
    // the pool, because the id alone does not name it.
    if (m_frame.Pool == nullptr || m_frame.Items == nullptr || !m_frame.Pool->IsPillIdentified(id))
        return "???";
    const ItemConfig::PillEffect* effect = m_frame.Items->GetPillEffect(m_frame.Pool->GetPillEffect(id));
    return effect != nullptr ? effect->Name.c_str() : "???";
}

// The garbled name is worked out once per name shown, not every frame.
const char* HUD::GarbledPocketName(const char* name)
{
    // One result is kept, so a different name replaces it and ends the use of the pointer returned
    // before.
    if (m_garbledSource != name)
    {
        m_garbledSource = name;
        m_garbledName = GarbleString(name);
    }
    return m_garbledName.c_str();
}

void HUD::RenderPocketName(int32_t id, bool isCard, const Vector2& slot)
{
    const char* name = PocketItemName(id, isCard);
    if (m_frame.GarbledNames)
        name = GarbledPocketName(name);
    // A loaded small font of the HUD's own comes first, then the KR one, then the program's font,
    // which may be null.
    ZIRK::Graphics::Font* font = m_smallFont.IsLoaded()     ? &m_smallFont
                                 : m_smallFontKR.IsLoaded() ? &m_smallFontKR
                                                            : m_frame.SmallFont;
    const int32_t width = font != nullptr ? font->GetStringWidthUTF8(name) : 0;
    // Text grows to the left and ends 16 pixels before the slot: a name 40 wide starts 56 pixels
    // left of it, apart from shake.
    const Vector2 at(slot.X - 16.0f - static_cast<float>(width) + m_frame.ScreenShake.X,
                     slot.Y - 10.0f + m_frame.ScreenShake.Y);
    HudDrawLog::Write("pocket name \"%s\" at %.0f,%.0f", name, at.X, at.Y);
    if (font != nullptr)
        font->DrawStringUTF8(name, at.X, at.Y, Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
}
