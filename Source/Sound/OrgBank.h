#pragma once

#include <cstdint>

namespace ZIRK::Sound {

// The instruments built into the program for tracker songs: 100 single-cycle
// waveforms of 256 signed 8-bit samples and the percussion slots. Made once,
// read-only afterwards, shared by every song on every thread.
class OrgBank
{
public:
    static constexpr int kWaveCount = 100;
    static constexpr int kWaveLength = 256;
    static constexpr int kDrumSlots = 160;
    static constexpr int kFirstDrumSlot = 150;
    static constexpr int kDrumCount = 5;
    // Every waveform peaks at this magnitude; wave 3 is a square wave of exactly +/- this.
    static constexpr int kWavePeak = 64;
    static constexpr int kSquareWave = 3;

    struct Drum
    {
        const int8_t* data = nullptr;
        uint32_t length = 0;
    };

    static const OrgBank& Get();

    const int8_t* GetWave(int wave) const { return m_waves[wave]; }
    // A slot of the 160; slots other than 150 to 154 are empty.
    Drum GetSlot(int slot) const;
    // The slot a drum track plays for its wave number.
    static int DrumSlotForWave(int wave);

private:
    OrgBank();
    void MakeWaves();
    void MakeDrums();

    static constexpr uint32_t kDrumLengths[kDrumCount] = {5000, 10000, 1000, 10000, 10000};
    static constexpr uint32_t kDrumBytes = 36000;

    int8_t m_waves[kWaveCount][kWaveLength];
    int8_t m_drumStore[kDrumBytes];
    uint32_t m_drumOffset[kDrumCount];
};

} // namespace ZIRK::Sound
