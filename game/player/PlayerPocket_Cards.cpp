/*
 * Carries out the use of a card, from the number check to the report to the mods. UseCard may swap
 * the card for a random one and may call itself once for a doubled use, then plays the animation,
 * applies the effect and hands the voice line to AnnounceVoice. The effect handlers draw from the
 * generator the inventory keeps for that card.
 */
#include "player/PlayerPocket.h"

#include <vector>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "player/CardEffects.h"
#include "player/PlayerInventory.h"
#include "player/PlayerLook.h"
#include "player/PlayerView.h"

namespace {

// The frame delay of a voice line: long on a coin toss, so that lines do not pile up.
constexpr int32_t kCoinTossVoiceFrameDelay = 900;
constexpr int32_t kVoiceFrameDelay = 2;
enum AnnouncerMode : int32_t { AnnouncerCoinToss = 0, AnnouncerNever = 1 };

// The voice line of each card and the frames it waits; 0 frames plays it at once, sound 0
// is none.
struct VoiceLine
{
    int32_t Sound = 0;
    int32_t Delay = 0;
};
// Indexed by card number, with entry 0 empty: card 1 queues sound 375 for 60 frames, while card 2
// plays sound 381 at once.
constexpr VoiceLine kCardVoices[CardLastBundled + 1] = {
    {},         {375, 60},  {381, 0},  {379, 110}, {374, 0},   {373, 70}, {378, 70}, {380, 70}, {371, 0},
    {349, 0},   {377, 60},  {391, 60}, {365, 0},   {376, 0},   {337, 0},  {370, 60}, {372, 40}, {385, 20},
    {383, 60},  {382, 60},  {384, 1},  {348, 0},   {386, 0},   {387, 0},  {388, 0},  {390, 0},  {389, 0},
    {456, 90},  {455, 90},  {447, 90}, {450, 90},  {347, 60},  {341, 0},  {346, 0},  {338, 0},  {336, 0},
    {327, 0},   {354, 0},   {331, 0},  {325, 0},   {},         {457, 150}, {334, 0}, {335, 0},  {361, 30},
    {333, 60},  {366, 110}, {404, 30}, {408, 15},  {400, 3},   {401, 70}, {449, 0}, {},        {},
    {},
};

// Set while the doubling collectible's second use runs, so that it does not double again.
bool g_nestedCardUse = false;

// Holds the flag for one scope, so it is cleared on every way out of the nested use, early returns
// included. It clears rather than restores the flag, which is enough because UseCard makes one
// only while the flag is false.
class NestedCardUse
{
public:
    NestedCardUse() { g_nestedCardUse = true; }
    ~NestedCardUse() { g_nestedCardUse = false; }
    NestedCardUse(const NestedCardUse&) = delete;
    NestedCardUse& operator=(const NestedCardUse&) = delete;
};

bool HasCardGeneratorIn(const std::vector<RNG>& generators, int32_t card)
{
    return card >= 0 && static_cast<size_t>(card) < generators.size();
}

bool ApplyCardEffect(PlayerView& view, int32_t card, RNG& rng)
{
    Entity_Player& player = *view.ToPlayer();
    // The handlers are tried in turn and the first to answer true ends the search, so the later
    // ones are not called for that card.
    return CardEffects::UseTarotCard(player, card, rng) || CardEffects::UseSuitCard(player, card, rng) ||
           CardEffects::UseRune(player, card, rng) || CardEffects::UseSpecialCard(player, card, rng);
}

} // namespace

void PlayerPocket::UseCard(PlayerView& player, int32_t card)
{
    // The card's own generator is read below, so a number outside the table is refused first;
    // the mods still hear of the use.
    if (!HasCardGeneratorIn(player.GetInventory().CardRNGs, card))
    {
        Log(LOG_ASSERT, "Card ID out of bounds!\n");
        LuaCallbacks::PostUseCard(card);
        return;
    }
    // The remainder plus 1 gives 1 to CardLastBundled, so card 0 is not drawn. The draw advances
    // the generator of the card that was played, and the new number is checked against the table
    // again below.
    if (CurrentStepFacts().Challenge == ChallengeRandomCards)
        card = static_cast<int32_t>(player.GetInventory().GetCardRNG(card).Next() % CardLastBundled) + 1;
    if (!HasCardGeneratorIn(player.GetInventory().CardRNGs, card))
    {
        Log(LOG_ASSERT, "Card ID out of bounds!\n");
        LuaCallbacks::PostUseCard(card);
        return;
    }
    // The extra use runs in full before this one and reports to the mods itself, so they hear of
    // two uses. In the random card challenge it draws again, so the two uses can end up as
    // different cards.
    if (player.GetInventory().HasCollectible(CollectibleDoubleCards) && !g_nestedCardUse)
    {
        NestedCardUse nested;
        UseCard(player, card);
    }
    const int32_t active = player.HeldActiveItem();
    // The wish card is animated only when no active item is held or the held one is
    // CollectibleWishExit.
    if (card != CardNumberMirror && !(card == CardNumberWish && active != 0 && active != CollectibleWishExit))
        player.GetLook().AnimateCard(card, "UseItem");
    // The range test comes first because it also keeps the index into kCardVoices valid. A card
    // outside it has no effect or voice here, but is still reported below.
    if (card >= 1 && card <= CardLastBundled && ApplyCardEffect(player, card, player.GetInventory().GetCardRNG(card)))
    {
        const VoiceLine& voice = kCardVoices[card];
        if (voice.Sound != 0)
            AnnounceVoice(player, voice.Sound, voice.Delay);
    }
    const ItemConfig* items = player.Items();
    if (items == nullptr || items->GetCard(card) == nullptr)
        Log(LOG_INFO, "Warning: Card %d don't exist\n", card);
    LuaCallbacks::PostUseCard(card);
}

void PlayerPocket::AnnounceVoice(PlayerView& player, int32_t sound, int32_t delay)
{
    const int32_t mode = Feedback().AnnouncerVoiceMode();
    // The random draw happens only in coin toss mode, where an odd number silences the line.
    if (mode == AnnouncerNever || (mode == AnnouncerCoinToss && (Random() & 1u) != 0))
        return;
    const int32_t frameDelay = mode == AnnouncerCoinToss ? kCoinTossVoiceFrameDelay : kVoiceFrameDelay;
    if (delay <= 0)
        Run::PlaySound(sound, 1.0f, frameDelay, false, 1.0f);
    else
        player.QueueDelayedSound(sound, delay, 1.0f, frameDelay);
}

