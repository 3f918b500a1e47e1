#pragma once

#include <cstdint>

class SaveBytesReader;

// One section of an older progress file: a count, then that many items of one width. Items
// past capacity are stepped over; a byte item counts when above 0 as a signed byte.
class ProgressSectionReader
{
public:
    struct Layout
    {
        uint32_t Id;
        const char* CountMessage;
        uint32_t Width;
        uint32_t Capacity;
    };

    // field holds Capacity items of Width bytes, or fewer when fieldItems says so; false when the
    // section ends early.
    static bool Read(SaveBytesReader& in, const Layout& layout, uint8_t* field, uint32_t fieldItems = UINT32_MAX);

    // Sections 1 to 9, which the older formats share, sized by the format's own counts; false for
    // another id or a section that ends early.
    template <typename Format>
    static bool ReadSharedSection(SaveBytesReader& in, uint32_t id, typename Format::Record& record)
    {
        switch (id)
        {
        case 1:
            return Read(in, {1, "Different number of achievements %d/%d\n", 1, Count(Format::kAchievementCount)},
                        Bytes(record.Achievements));
        case 2:
            return Read(in, {2, "Different number of counters %d/%d\n", 4, Count(Format::kCounterCount)},
                        Bytes(record.Counters));
        case 3:
            return Read(in, {3, "Different number of counters %d/%d\n", 4, Count(Format::kLevelCounterCount)},
                        Bytes(record.LevelCounters));
        case 4:
            return Read(in,
                        {4, "Different number of collectibles in collection %d/%d\n", 1,
                         Count(Format::kCollectibleCount)},
                        Bytes(record.Collectibles));
        case 5:
            return Read(in, {5, "Different number of minibosses %d/%d\n", 1, Count(Format::kMiniBossCount)},
                        Bytes(record.MiniBosses));
        case 6:
            return Read(in, {6, "Different number of minibosses %d/%d\n", 1, Count(Format::kBossCount)},
                        Bytes(record.Bosses));
        case 7:
            return Read(in, {7, "Different number of challenges %d/%d\n", 1, Count(Format::kChallengeCount)},
                        Bytes(record.Challenges));
        case 8:
            return Read(in, {8, "Different number of cutscenes %d/%d\n", 4, Count(Format::kCutsceneCount)},
                        Bytes(record.Cutscenes));
        case 9:
            return Read(in, {9, "Different number of settings %d/%d\n", 4, 1}, Bytes(record.Settings));
        default:
            return false;
        }
    }

private:
    static constexpr uint32_t Count(int32_t count) { return static_cast<uint32_t>(count); }
    template <typename Field>
    static uint8_t* Bytes(Field& field)
    {
        return reinterpret_cast<uint8_t*>(&field);
    }
};
