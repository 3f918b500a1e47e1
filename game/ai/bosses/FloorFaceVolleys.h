#pragma once

#include <array>
#include <cstdint>

#include "Math/Vector2.h"

class Entity_NPC;

// The floor face's bullet programs: up to three emitters (the face's nulls 0, 1 and 2), each
// running one program kind of up to 16 ring records. Rebuilt on every update of the programmed
// attacks from the attack's seed, so which emitters work and which kind each runs stay fixed while
// the seed does, while the angles follow the player and the clock. Fixed storage, no allocation.
class FloorFaceVolleys
{
public:
    static constexpr int32_t kEmitters = 3;
    static constexpr int32_t kRecords = 16;
    static constexpr int32_t kIdle = -1;

    // One ring of a program: the fields its kind sets over the volley defaults (falling speed
    // -2, falling acceleration -0.09, scale 1.2, the rest as a fresh volley record has them).
    struct Record
    {
        int32_t Count = 5;
        int32_t Period = 7;
        int32_t Offset = 0;
        float Speed = 5.0f;
        float CircleAngle = 0.0f;
        uint64_t BulletFlags = 0;
        float FallingAccelModifier = -0.09f;
        float CurvingStrength = 0.005f;
        float Acceleration = 1.01f;
        uint64_t ChangeFlags = 0;
        float ChangeVelocity = 0.0f;
        int32_t ChangeTimeout = 30;
        float DotProductLimit = -1000.0f;
        ZIRK::Math::Vector2 FireDirectionLimit;
    };

    struct Emitter
    {
        std::array<Record, kRecords> Records;
        int32_t Used = 1;
        int32_t Kind = kIdle;
        // Where the emitter's shots aim from: the face plus the null's offset.
        ZIRK::Math::Vector2 Point;
    };

    // What a build reads of the face and the room.
    struct Inputs
    {
        uint32_t Seed = 0;
        int32_t Bracket = 0;
        int32_t Frame = 0;
        ZIRK::Math::Vector2 Position;
        float Size = 0.0f;
        ZIRK::Math::Vector2 Target;
        // The nulls of the current animation frame, in sprite units.
        std::array<bool, kEmitters> HasNull{};
        std::array<ZIRK::Math::Vector2, kEmitters> Null{};
        // The start angle a record keeps when its kind sets none (radians).
        float RingAngle = 0.0f;
        // Whether a point lies in the room by a margin; every point does without one.
        bool (*InRoom)(const ZIRK::Math::Vector2& point, float margin) = nullptr;
    };

    // Rebuilds every emitter from the inputs. Only the gapped ring draws from the global generator.
    void Build(const Inputs& inputs);
    // Fires every record of the working emitters whose null exists and whose beat is this frame.
    void Fire(Entity_NPC& face, const Inputs& inputs, int32_t side) const;

    const Emitter& GetEmitter(int32_t e) const { return m_emitters[static_cast<size_t>(e)]; }
    int32_t GetWorking() const { return m_working; }
    int32_t GetChosen() const { return m_chosen; }
    bool IsWorking(int32_t e) const;
    // The point in sprite units a null gives in room units: divided by 0.65, 23 lower.
    static ZIRK::Math::Vector2 NullOffset(const ZIRK::Math::Vector2& null);

private:
    void FillAimedStream(Emitter& emitter, int32_t e, int32_t k, float aim);
    void FillSpiral(Emitter& emitter, int32_t e, int32_t k, int32_t frame, bool mirror);
    void FillArcWall(Emitter& emitter, int32_t k, float aim);
    void FillCurvingPair(Emitter& emitter, int32_t k, int32_t frame);
    void FillHomingBurst(Emitter& emitter, int32_t k, int32_t frame);
    void FillGappedRing(Emitter& emitter, int32_t k, const Inputs& inputs);
    void FillCurvingCircle(Emitter& emitter, int32_t k, float aim);

    std::array<Emitter, kEmitters> m_emitters;
    int32_t m_working = 1;
    int32_t m_chosen = 0;
};
