#pragma once

#include <cstdint>
#include <string>

class Entity_Player;
class RNG;

// The pill effects, one function per effect, split by family over Entity_Player_Pills*.cpp.
namespace PillEffects {

// One use of a pill: the effect carried out, the pill's colour and the effect's generator.
struct PillUse
{
    int32_t Effect = 0;
    int32_t Colour = 0;
    RNG* Rng = nullptr;
    bool Animate = true;
};

using Handler = void (*)(Entity_Player&, const PillUse&);

// The effect's function and the announcer line after it; a null function for an effect past
// the built ones.
struct Row
{
    Handler Carry = nullptr;
    int32_t Voice = 0;
    // Frames the line waits; 0 plays at once.
    int32_t VoiceDelay = 0;
};

const Row* RowOf(int32_t effect);
// Letters replaced so that the name cannot be read; the length and the spaces stay.
std::string Garble(const std::string& text);

// The small steps the effects share.
void Animate(Entity_Player& player, const PillUse& use);
void Happy(Entity_Player& player, const PillUse& use);
void Sad(Entity_Player& player, const PillUse& use);
void Jingle();
void RedCandleFollowUp(Entity_Player& player);

// Effects on the player's body: health, statistics, looks and forms (Entity_Player_PillsBody.cpp).
void Fart(Entity_Player& player, const PillUse& use);
void Hurt(Entity_Player& player, const PillUse& use);
void SoulHearts(Entity_Player& player, const PillUse& use);
void SwapKeysBombs(Entity_Player& player, const PillUse& use);
void BombShower(Entity_Player& player, const PillUse& use);
void FullHealth(Entity_Player& player, const PillUse& use);
void ContainersDown(Entity_Player& player, const PillUse& use);
void ContainersUp(Entity_Player& player, const PillUse& use);
void OddLook(Entity_Player& player, const PillUse& use);
void Spores(Entity_Player& player, const PillUse& use);
void FlyFriend(Entity_Player& player, const PillUse& use);
void RangeDown(Entity_Player& player, const PillUse& use);
void RangeUp(Entity_Player& player, const PillUse& use);
void SpeedDown(Entity_Player& player, const PillUse& use);
void SpeedUp(Entity_Player& player, const PillUse& use);
void TearsDown(Entity_Player& player, const PillUse& use);
void TearsUp(Entity_Player& player, const PillUse& use);
void LuckDown(Entity_Player& player, const PillUse& use);
void LuckUp(Entity_Player& player, const PillUse& use);
void HeartSpill(Entity_Player& player, const PillUse& use);
void Daze(Entity_Player& player, const PillUse& use);
void SlantLook(Entity_Player& player, const PillUse& use);
void Ward(Entity_Player& player, const PillUse& use);
void Dizzy(Entity_Player& player, const PillUse& use);
void DungTrail(Entity_Player& player, const PillUse& use);
void DarkLook(Entity_Player& player, const PillUse& use);
void Grow(Entity_Player& player, const PillUse& use);
void Shrink(Entity_Player& player, const PillUse& use);
void Rampage(Entity_Player& player, const PillUse& use);

// Effects on the room, the floor and the run (Entity_Player_PillsRoom.cpp).
void RandomRoom(Entity_Player& player, const PillUse& use);
void Charge(Entity_Player& player, const PillUse& use);
void RevealFloor(Entity_Player& player, const PillUse& use);
void Charm(Entity_Player& player, const PillUse& use);
void LostCurse(Entity_Player& player, const PillUse& use);
void Cloud(Entity_Player& player, const PillUse& use);
void SpidersFromPoop(Entity_Player& player, const PillUse& use);
void SpiderSwarm(Entity_Player& player, const PillUse& use);
void Blur(Entity_Player& player, const PillUse& use);
void FlySwarm(Entity_Player& player, const PillUse& use);
void SlipperyRing(Entity_Player& player, const PillUse& use);
void SlowRing(Entity_Player& player, const PillUse& use);
void SlowTime(Entity_Player& player, const PillUse& use);
void FastTime(Entity_Player& player, const PillUse& use);
void ActiveEcho(Entity_Player& player, const PillUse& use);
void ActiveStar(Entity_Player& player, const PillUse& use);
void HeavyTear(Entity_Player& player, const PillUse& use);
void RepeatPill(Entity_Player& player, const PillUse& use);

} // namespace PillEffects
