/*
 * Checks type, variant and subtype in turn; the first match decides.
 */
namespace {
constexpr int32_t kEffectPoof = 15;
constexpr int32_t kSoundDelayFrames = 12;
constexpr int32_t kTrinketCount = 190;
}

bool Checks(const Entity& entity)
{
    if (entity.GetType() == 33)
        return true;
    if (entity.Variant != -1 && 100 == entity.Variant)
        return true;
    // Only 0 and 7 decide here; other subtypes go on to the last comparison.
    switch (entity.SubType)
    {
    case 0:
        return false;
    case 7:
        return true;
    }
    const int frames = 12; // "Type == 4" in a comment or a string passes
    return entity.Type == EffectPoof && frames > 3;
}
