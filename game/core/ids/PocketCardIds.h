#pragma once

#include <cstdint>

// The ids the pocket slots and the cards name.
enum ePocketCardId : int32_t
{
    // Any of these opens the second pocket slot.
    CollectibleSecondPocketA = 251,
    CollectibleSecondPocketB = 252,
    CollectibleSecondPocketC = 416,
    CollectibleSecondPocketD = 454,
    // Every card is used twice.
    CollectibleDoubleCards = 451,
    // The active item the wish card leaves the floor with.
    CollectibleWishExit = 286,
    // The items cards lend or use.
    CollectibleCardStrength = 12,
    CollectibleCardHermit = 20,
    CollectibleCardDevil = 34,
    CollectibleCardBook = 35,
    CollectibleCardWingsA = 58,
    CollectibleCardLovers = 65,
    CollectibleCardChariot = 77,
    CollectibleCardRoomShift = 84,
    CollectibleCardReroll = 105,
    CollectibleCardEmpress = 122,
    CollectibleCardPickupReroll = 166,
    CollectibleCardMagician = 192,
    CollectibleCardKeyItem = 175,
    CollectibleCardSpirit = 302,
    CollectibleCardTinyStats = 232,
    CollectibleCardRiddle = 313,

    // A copy of the used pocket item may fall beside the player.
    TrinketCopiesPocket = 79,
    // Coins and keys and bombs instead of a heart from the scales card.
    TrinketScalesSpread = 22,
    // Never dropped by the long hold.
    TrinketNeverDropped = 53,
    TrinketBoundInChallenge = 64,

    // Cards become random ones; bombs are the only hearts.
    ChallengeRandomCards = 32,
    ChallengeNoHeartCards = 25,
    ChallengeBoundTrinket = 28,
    // The long hold drops nothing on this date; the bound trinket stays on the other.
    DateNoDrops = 4,

    // The collection entries and counters of the pocket action.
    CollectionCardUsed = 61,
    EventCardsUsed = 196,
    EventPillsUsed = 6,
    EventBookCardUses = 7,
    AchievementPiercingMagician = 389,

    // Sounds the cards play besides their voice lines.
    SoundCardSlot = 265,
    SoundCardBook = 33,
    SoundCardDevil = 34,
    SoundCardBargain = 37,

    // Cards with rules of their own.
    CardNumberMirror = 42,
    CardNumberWish = 48,
    CardNumberCopyRune = 33,
    CardNumberNothingRune = 40,
    CardNumberRiddle = 51,

    // What cards spawn.
    EffectCardStrike = 29,
    EffectCardMark = 91,
    EntityWishExit = 17,
    SlotCardSlotMachine = 1,
    SlotCardBloodDonation = 2,
    SlotCardFortune = 3,
    SlotCardBeggar = 4,
    SlotCardDevilBeggar = 5,
    SlotCardKeyBeggar = 7,
    SlotCardBombBeggar = 9,
    TearCardMirror = 9,
    // The null items of the two spirit cards.
    NullItemCardSpirit = 41,
    NullItemCardSealed = 42,
    // The room types of the teleporting cards.
    RoomTypeCardShop = 2,
    RoomTypeCardTreasure = 4,
    RoomTypeCardBoss = 5,
    RoomTypeCardSecret = 7,
    RoomTypeCardAmbushA = 11,
    RoomTypeCardAmbushB = 17,
    RoomTypeCardBlackMarket = 22,
    RoomTypeCardCurse = 3,
    RoomTypeCardDevilShop = 14,
    // The boss room whose boss the seer card does not strike.
    BossCardSpared = 6,
    NpcCardSkipped = 33,
};

// The collection entries a used pill marks or completes, and what completing them earns.
enum ePocketPillCollection : int32_t
{
    CollectionPillUsed = 43,
    CollectionPillTrioA = 116,
    CollectionPillTrioB = 63,
    CollectionPillTrioC = 356,
    CollectionPillPairA = 337,
    CollectionPillPairB = 232,
    AchievementPillTrio = 381,
    AchievementPillPair = 363,
};
