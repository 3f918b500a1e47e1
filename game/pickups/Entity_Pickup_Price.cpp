/*
 * Sets what a pickup costs, draws its price tag and turns a pickup into another kind in place.
 * WarePrice is the one source of a ware's current price, used when a ware is chosen, when it is
 * morphed and when Update compares prices. SetPrice stores the price and rebuilds tag, animation
 * and overlay together, so Price and the tag agree after it. Morph runs Init again on the same
 * object, puts the saved state back and ends in SetPrice, which needs the new Variant and SubType.
 */
#include "pickups/Entity_Pickup.h"

#include "System/Log.h"
#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "items/PoolServices.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup_Rules.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;

namespace {

constexpr uint32_t kMorphShiftIdx = 7;
constexpr uint32_t kInitShiftIdx = 35;
constexpr int32_t kTensLayer = 0;
constexpr int32_t kOnesLayer = 1;
constexpr int32_t kCoinSignLayer = 2;
constexpr int32_t kCoinSignFrame = 10;

// The shop item's record supplies the tag's sprite, with the random pickup's record as a fallback.
// Null means there is no configuration or neither record, and SetPrice then loads no sprite.
const EntityConfig::Entity* PriceTagConfig()
{
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return nullptr;
    const EntityConfig::Entity* record = config->GetEntity(EntPickup, PickupShopItem, 0);
    return record != nullptr ? record : config->GetEntity(EntPickup, PickupRandom, 0);
}

void ShowLayerFrame(ANM2& sprite, int32_t layer, int32_t frame)
{
    AnmLayerState* state = sprite.GetLayer(layer);
    if (state == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), layer);
        return;
    }
    state->Visible = true;
    sprite.SetLayerFrame(layer, frame);
}

void HideLayer(ANM2& sprite, int32_t layer)
{
    AnmLayerState* state = sprite.GetLayer(layer);
    if (state == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), layer);
        return;
    }
    state->Visible = false;
}

// The room's price of the kind, halved once more in the room's sale slot.
int32_t WarePrice(int32_t variant, int32_t subtype, int32_t slot)
{
    const int32_t price = ActiveRoom().RoomShopItemPrice(variant, subtype);
    const int32_t saleSlot = ActiveRoom().RoomShopSaleSlot();
    // A negative sale slot means no sale. Without that test, a pickup whose slot held the same
    // negative number would be halved too.
    return saleSlot >= 0 && slot == saleSlot ? HalvePrice(price) : price;
}

} // namespace

int32_t Entity_Pickup::CurrentShopPrice() const
{
    return WarePrice(Variant, SubType, ShopItemId);
}

// The room's shop table hands out the ware, its price and its slot.
void Entity_Pickup::ChooseShopItem(RNG& rng, int32_t& variant, int32_t& subtype)
{
    // One draw serves both the shop table and the card that may replace a pill, so the generator
    // moves on by the same amount in either case.
    const uint32_t seed = rng.Next();
    ShopItemId = ActiveRoom().PickRoomShopItem(variant, subtype, Price, seed);
    if (variant == PickupShopItem)
        Log(LOG_WARN, "[warn] the room has no shop table to hand out a ware\n");
    if (variant == PickupPill && FirstHasCollectible(CollectiblePillsToCards))
    {
        variant = PickupCard;
        subtype = Pools().DrawCard(seed, true, false, false);
    }
    if (FirstPlayerType() == PlayerTypeUnlucky && variant == PickupHeart)
    {
        variant = rng.RandomInt(2) == 0 ? PickupKey : PickupBomb;
        subtype = 1;
        // The price handed out belonged to a heart, so it is read again for the key or bomb.
        // ShopItemId is already set, which keeps the sale slot's discount.
        Price = WarePrice(variant, 1, ShopItemId);
    }
    // Tested last, because the swaps above may have changed the variant. A collectible without a
    // record gets charge 0.
    if (variant == PickupCollectible)
    {
        const ItemConfig* items = Run::ItemConfiguration();
        const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(subtype) : nullptr;
        Charge = item != nullptr ? item->MaxCharges : 0;
    }
}

void Entity_Pickup::SetPrice(int32_t price)
{
    Price = price;
    // Zero means free. Outside the dungeon a free collectible goes back to its idle animation with
    // the overlay on frame 0, and the tag is cleared for every kind.
    if (price == 0)
    {
        if (IsCollectibleVariant(Variant) && CurrentStepFacts().RoomType != ROOM_DUNGEON)
        {
            m_sprite.Play("Idle", false);
            if (m_sprite.SetOverlayAnimation("Alternates"))
                m_sprite.SetOverlayFrame("Alternates", 0.0f);
        }
        PriceSprite.Reset();
        return;
    }
    m_sprite.RemoveOverlay();
    if (const EntityConfig::Entity* tag = PriceTagConfig(); tag != nullptr && !tag->Anm2Path.empty())
        PriceSprite.Load(tag->Anm2Path, true);
    const char* animation = "NumbersWhite";
    // PriceGivenAway is kept out of the heart prices and shown as a red number. The comparison
    // uses the room's price before the sale slot's cut, so a discounted ware turns red: at a room
    // price of 10, a price of 5 is red and 10 is white.
    if (price < 0 && price != PriceGivenAway)
        animation = "Hearts";
    else if (price < ActiveRoom().RoomShopItemPrice(Variant, SubType) || price == PriceGivenAway)
        animation = "NumbersRed";
    PriceSprite.Play(animation, true);
    PriceSprite.Stop();
    // Negative prices pick a frame of the hearts animation: -1 gives frame 0, -2 gives frame 1.
    if (price < 0 && price != PriceGivenAway)
        PriceSprite.SetFrame(animation, static_cast<float>(-price - 1));
    else
    {
        // Each digit is a frame on its own layer. A price of 15 shows tens frame 1 and ones frame
        // 5; a price of 7 hides the tens layer, so no leading zero appears; a given-away ware
        // shows a single 0.
        if (price == PriceGivenAway || price < 10)
            HideLayer(PriceSprite, kTensLayer);
        else
            ShowLayerFrame(PriceSprite, kTensLayer, price / 10);
        ShowLayerFrame(PriceSprite, kOnesLayer, price == PriceGivenAway ? 0 : price % 10);
        ShowLayerFrame(PriceSprite, kCoinSignLayer, kCoinSignFrame);
    }
    m_sprite.SetAnimation(IsCollectibleVariant(Variant) ? "ShopIdle" : "Idle");
    m_sprite.SetFrame(0.0f);
    m_sprite.Stop();
    m_entityCollisionClass = EntityCollisionClass::PlayerOnly;
}

void Entity_Pickup::Morph(int32_t type, int32_t variant, int32_t subtype, bool keepPrice)
{
    // The new seed is stepped from the old one, so a pickup with a given seed morphs the same way
    // each time.
    RNG step;
    step.SetSeedChecked(InitSeed, kMorphShiftIdx);
    if (InitSeed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    InitSeed = step.Next();

    const Vector2 targetPosition = TargetPosition;
    const Vector2 position = Position;
    const Vector2 velocity = Velocity;
    Entity* parent = GetParent();
    Entity* child = GetChild();
    Entity* target = GetTarget();
    const int32_t shopItemId = ShopItemId;
    const bool touched = Touched;
    const bool options = TheresOptionsPickup;
    const int32_t timeout = Timeout;
    // Remembers which overlay frame was showing, with -1 for no such overlay. SetPrice puts a free
    // collectible's overlay back on frame 0, so the frame is restored after that call.
    const bool alternates = m_sprite.OverlayAnimation.Data != nullptr &&
                            m_sprite.OverlayAnimation.GetName() == "Alternates";
    const int32_t alternatesFrame = alternates ? m_sprite.GetOverlayFrame() : -1;

    int32_t keptPrice = keepPrice ? Price : 0;
    // A priced pickup that keeps its price and names no subtype asks the shop table for a new ware
    // in its slot. The first draw picks the ware and the second seeds Init.
    const bool repick = Price != 0 && keepPrice && subtype == 0;
    if (repick)
    {
        RNG rng;
        rng.SetSeed(InitSeed, kInitShiftIdx);
        ActiveRoom().PickRoomShopItemAt(shopItemId, variant, subtype, rng.Next());
        Init(type, variant, subtype, rng.Next());
    }
    else
        Init(type, variant, subtype, InitSeed);

    TargetPosition = targetPosition;
    Position = position;
    Velocity = velocity;
    SetParent(parent);
    SetChild(child);
    SetTarget(target);
    ShopItemId = shopItemId;
    // Has to wait until Init has run and ShopItemId is back, because CurrentShopPrice reads the
    // variant, the subtype and the slot.
    if (repick)
        keptPrice = CurrentShopPrice();
    Touched = touched;
    TheresOptionsPickup = options;
    Timeout = timeout;
    Charge = 0;
    EndSequenceState = 0;
    if (Variant == PickupCollectible)
    {
        const ItemConfig* items = Run::ItemConfiguration();
        const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(SubType) : nullptr;
        // Only an active item starts with a full charge after a morph; anything else stays at the
        // 0 set above.
        if (item != nullptr && item->Type == ItemConfig::ITEM_ACTIVE)
            Charge = item->MaxCharges;
    }
    SetPrice(keptPrice);
    if (Price == 0 && alternatesFrame >= 0 && m_sprite.SetOverlayAnimation("Alternates"))
        m_sprite.SetOverlayFrame("Alternates", static_cast<float>(alternatesFrame));
}

void Entity_Pickup::AppearFast()
{
    // Works only on the very first frame of the appear animation, so it must be called before the
    // penny's animation has moved on.
    if (Variant == PickupCoin && SubType == CoinPenny && m_sprite.IsPlaying("Appear") && m_sprite.GetFrame() == 0)
        m_sprite.Play("AppearFast", true);
}
