#pragma once

// A clip's clock in seconds; the clip shows the frames whose time has come.
class TheoraTimer
{
public:
    virtual ~TheoraTimer() = default;

    float getTime() const { return m_time; }
    bool isPaused() const { return m_paused; }

    // Advances the clock by timeDelta seconds unless paused.
    virtual void update(float timeDelta);
    virtual void pause() { m_paused = true; }
    virtual void play() { m_paused = false; }
    virtual void seek(float time) { m_time = time; }

protected:
    float m_time = 0.0f;
    bool m_paused = false;
};
