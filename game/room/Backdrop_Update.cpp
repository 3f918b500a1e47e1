#include "room/Backdrop.h"

namespace {

constexpr int32_t kAnimatedTiledType = 26;

} // namespace

void Backdrop::UpdateSprite()
{
    if (!m_sprite.Loaded)
        return;
    m_sprite.Update();
    // Without force the loop runs on; another, no or a stopped animation starts it again.
    if (m_currentType == kAnimatedTiledType)
        m_sprite.Play("Idle", false);
}
