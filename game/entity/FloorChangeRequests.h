#pragma once

#include <cstdint>

#include "core/RequestRing.h"
#include "entity/FloorChangeServices.h"

// A change of the floor as a whole, as the rules below the program ask for it.
struct FloorChangeRequest
{
    enum class Kind : uint8_t
    {
        ForgetStageSeed,
        ShowLevelMap,
        ApplyBlueMapEffect,
        ApplyMapEffect,
        ApplyCompassEffect,
        RemoveCompassEffect,
        RevealFloor,
        PrepareDevilAngelRoom,
        InitializeDevilAngelRoom,
        ForceHorsemanBoss,
        ResetWaveModeWave,
        RerollLevelPickups,
        RerollLevelCollectibles,
        AddAngelRoomChance,
        TurnRoomGold,
    };

    Kind What = Kind::ForgetStageSeed;
    // A stage.
    int32_t First = 0;
    // A seed.
    uint32_t Bits = 0;
    float Chance = 0.0f;
    bool Flag = false;
    bool OtherFlag = false;
};

// The floor changes asked of one game, kept in a fixed ring in the order asked until the program
// carries them out within the same step. A request that finds the ring full is dropped and logged
// once until the program drains it again.
class FloorChangeRequests final : public FloorChangeServices
{
public:
    // A step asks for a handful; a burst of pickups or hooks stays well below this.
    static constexpr int32_t kCapacity = 64;

    // The oldest request; false when none waits.
    bool Pop(FloorChangeRequest& request) { return m_ring.Pop(request); }
    int32_t Count() const { return m_ring.Count(); }
    // The index-th oldest of those waiting, index below Count().
    const FloorChangeRequest& At(int32_t index) const { return m_ring.At(index); }
    void Clear() { m_ring.Clear(); }

    void ForgetStageSeed(int32_t stage) override;
    void ShowLevelMap() override;
    void ApplyBlueMapEffect() override;
    void ApplyMapEffect() override;
    void ApplyCompassEffect(bool permanent) override;
    void RemoveCompassEffect() override;
    void RevealFloor() override;
    void PrepareDevilAngelRoom() override;
    void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil) override;
    void ForceHorsemanBoss(uint32_t seed) override;
    void ResetWaveModeWave() override;
    void RerollLevelPickups(uint32_t seed) override;
    void RerollLevelCollectibles() override;
    void AddAngelRoomChance(float chance) override;
    void TurnRoomGold() override;

private:
    void Push(const FloorChangeRequest& request) { m_ring.Push(request); }
    void PushKind(FloorChangeRequest::Kind kind);

    RequestRing<FloorChangeRequest, kCapacity> m_ring{"Floor changes"};
};
