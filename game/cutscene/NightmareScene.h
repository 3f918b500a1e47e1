#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation/ANM2.h"
#include "cutscene/NightmareBar.h"

// The scene between two floors: a full-screen animation from a shuffled list with the
// character's big portrait in it, under a bar of the run's floors with a marker moving to
// the floor being entered.
class NightmareScene
{
public:
    NightmareScene();

    bool LoadXml(const char* path);
    void Reset();
    // Every stage back to no icon, as a new run starts.
    void ResetStageIcons();
    void Start(uint8_t param);
    void Update();
    void Render();
    void SetStageIcon(int stage, int stageType);
    // Sets an entry of the bar as it is saved with a run; a stage outside the bar is ignored.
    void SetStageIconValue(int stage, int value)
    {
        if (stage >= 0 && stage < NightmareBar::kStages)
            m_stageIcons[stage] = value;
    }

    bool IsActive() const { return m_playing; }
    int GetFrame() const { return m_frame; }
    int GetPosition() const { return m_position; }
    const int* GetStageIcons() const { return m_stageIcons; }
    const std::vector<std::string>& GetScenes() const { return m_scenes; }
    ANM2& GetScene() { return m_scene; }
    // The bar as it is drawn now.
    NightmareBar ComputeBar() const;

private:
    void UsePortrait();
    void HoldPortrait();

    bool m_playing = false;
    int m_frame = 0;
    std::vector<std::string> m_scenes;
    int m_next = 0;
    ANM2 m_scene;
    ANM2 m_progress;
    int m_position = 0;
    uint8_t m_param = 0;
    int m_stageIcons[NightmareBar::kStages];
};
