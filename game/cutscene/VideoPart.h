#pragma once

#include <string>

#include "cutscene/PartBase.h"

class CutsceneVideo;

namespace Cutscene {

// A video of the cutscene, played on the player's one video.
class VideoPart : public PartBase
{
public:
    VideoPart(const std::string& path, bool keepMusic, CutsceneVideo* video);

    void Start() override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& position) override;
    bool IsFinished() const override;
    int GetWidth() const override;
    int GetHeight() const override;

    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    bool m_keepMusic;
    CutsceneVideo* m_video;
};

} // namespace Cutscene
