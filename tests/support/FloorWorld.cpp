/*
 * Gives tests one handle on a running room while the run behind it stays hidden in an
 * implementation object. The constructor builds that object, then binds the public references to
 * its fields, so a test that writes a setting through the fixture changes the very variable the
 * run holds. The methods keep no state of their own and hand each call straight on.
 */
#include "FloorWorld.h"

#include "FloorRun.h"

// The order matters: m_run is declared before the references in the class, so it is built first
// and can be dereferenced to bind them. Moving its declaration below them would bind them through
// a null pointer. Start::PlayerInRoom passes true, Start::EmptyRoom false.
FloorWorld::FloorWorld(Start start)
    : m_run(std::make_unique<FloorRun>(start == Start::PlayerInRoom)), Descriptor(m_run->Descriptor),
      Player(m_run->Player), Difficulty(m_run->Difficulty), Challenge(m_run->Challenge), Played(m_run->Played),
      ScreenShakeOffset(m_run->ScreenShakeOffset), GiantBookPage(m_run->GiantBookPage),
      GiantBookDelay(m_run->GiantBookDelay), GiantBookReplays(m_run->GiantBookReplays),
      ItemTextTitle(m_run->ItemTextTitle), PauseScreenOpened(m_run->PauseScreenOpened),
      StageTransitionStarted(m_run->StageTransitionStarted), LastStageWithHealth(m_run->LastStageWithHealth),
      ControllersRumble(m_run->ControllersRumble), PlayerTearsPreloaded(m_run->PlayerTearsPreloaded),
      StageSeed(m_run->StageSeed), RunEnding(m_run->RunEnding)
{
}

// Defaulted here and not in the header, where FloorRun is only forward declared: unique_ptr needs
// the complete type to delete it.
FloorWorld::~FloorWorld() = default;

Room& FloorWorld::GetRoom() { return m_run->GetRoom(); }
EntityConfig& FloorWorld::Config() { return m_run->Config(); }
Level& FloorWorld::GetLevel() { return m_run->GetLevel(); }
PlayerManager& FloorWorld::GetPlayerManager() { return m_run->GetPlayerManager(); }
RoomTransition& FloorWorld::GetRoomTransition() { return m_run->GetRoomTransition(); }
// The const covers the pointer, not the run it points to, so the compiler would not stop a const
// getter from changing the run.
int32_t FloorWorld::GetFrameCount() const { return m_run->GetFrameCount(); }
void FloorWorld::SetFrameCount(int32_t frames) { m_run->SetFrameCount(frames); }
SFXManager& FloorWorld::GetSounds() { return m_run->GetSounds(); }
void FloorWorld::SetDebugFlag(int32_t flag, bool on) { m_run->SetDebugFlag(flag, on); }
int32_t FloorWorld::GetHallucinationCountdown() const { return m_run->GetHallucinationCountdown(); }
int32_t FloorWorld::GetHallucinationDuration() const { return m_run->GetHallucinationDuration(); }
int32_t FloorWorld::GetScreenShakeCountdown() const { return m_run->GetScreenShakeCountdown(); }
int32_t FloorWorld::GetPixelationCountdown() const { return m_run->GetPixelationCountdown(); }
void FloorWorld::AddSeedEffect(int32_t id) { m_run->AddSeedEffect(id); }
void FloorWorld::ClearSeedEffects() { m_run->ClearSeedEffects(); }
ItemPool& FloorWorld::GetItemPool() { return m_run->GetItemPool(); }
ItemHistory& FloorWorld::GetItemHistory() { return m_run->GetItemHistory(); }
Ambush& FloorWorld::GetAmbush() { return m_run->GetAmbush(); }
int32_t FloorWorld::GetEventCounter(int32_t counter) const { return m_run->GetEventCounter(counter); }
bool FloorWorld::GetStateFlag(int32_t flag) const { return m_run->GetStateFlag(flag); }
void FloorWorld::SetStateFlag(int32_t flag, bool on) { m_run->SetStateFlag(flag, on); }
void FloorWorld::UnlockAchievement(int32_t id) { m_run->UnlockAchievement(id); }
bool FloorWorld::IsAchievementUnlocked(int32_t id) const { return m_run->IsAchievementUnlocked(id); }
void FloorWorld::ClearAchievements() { m_run->ClearAchievements(); }

// The subtype comes after the spawner, apart from type and variant. These three are plain int32_t,
// so swapping them still compiles.
Entity* FloorWorld::Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                          const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed)
{
    return m_run->Spawn(type, variant, position, velocity, spawner, subtype, seed);
}

void FloorWorld::EnterDebugRoom(const std::string& roomFile) { m_run->EnterDebugRoom(roomFile); }
void FloorWorld::AddEncounteredBoss(int32_t type, int32_t variant) { m_run->AddEncounteredBoss(type, variant); }
void FloorWorld::Update() { m_run->Update(); }
