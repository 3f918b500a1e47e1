#pragma once

#include <cstdint>
#include <string>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "cutscene/CutsceneEntry.h"
#include "cutscene/CutsceneVideo.h"

class XmlNode;

// Reads the cutscenes file, plays a cutscene on request part after part in the manager's
// cutscene state, lets the player skip it with a fade and tells when it has ended.
class CutscenePlayer
{
public:
    static constexpr int kMaxCutscenes = 24;
    static constexpr int kDefaultPartWidth = 480;
    static constexpr int kDefaultPartHeight = 270;

    CutscenePlayer();
    ~CutscenePlayer();
    CutscenePlayer(const CutscenePlayer&) = delete;
    CutscenePlayer& operator=(const CutscenePlayer&) = delete;

    bool LoadXml(const char* path);
    void Reset();
    void Start(int id);
    void Update();
    void Render();

    bool IsPlaying() const { return m_playing; }
    bool IsPlayingVideo() const;
    void GetPartSize(int& width, int& height) const;
    bool GetPartLetterbox() const;
    // The colour the current cutscene fades out to.
    ZIRK::Graphics::Color GetFadeColor() const { return m_entries[m_currentId].fadeColor; }
    void SetRenderOffset(float x, float y) { m_renderOffset = {x, y}; }

    const CutsceneEntry& GetEntry(int id) const { return m_entries[id]; }
    CutsceneEntry& GetEntry(int id) { return m_entries[id]; }
    int GetCurrentId() const { return m_currentId; }
    CutsceneVideo& GetVideo() { return m_video; }

private:
    void ReadCutscene(const XmlNode& node, const std::string& root, const char* path);
    void ReadPart(const XmlNode& node, const std::string& root, const char* path, CutsceneEntry& entry);
    void EndEntry(CutsceneEntry& entry);
    void ChooseLayerVariant(CutsceneEntry& entry);
    void UpdateEntry(CutsceneEntry& entry);
    void StartPart(CutsceneEntry& entry);
    bool HasEnded(const CutsceneEntry& entry) const;
    void Finish(CutsceneEntry& entry);
    const Cutscene::PartBase* CurrentPart() const;

    bool m_playing = false;
    CutsceneEntry m_entries[kMaxCutscenes];
    int m_currentId = 0;
    CutsceneVideo m_video;
    ZIRK::Math::Vector2 m_renderOffset;
};
