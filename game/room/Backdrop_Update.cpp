#include "room/Backdrop.h"

#include "core/ids/RoomIds.h"

void Backdrop::UpdateSprite()
{
    if (!m_sprite.Loaded)
        return;
    m_sprite.Update();
    // Without force the loop runs on; another, no or a stopped animation starts it again.
    if (m_currentType == BackdropStatic)
        m_sprite.Play("Idle", false);
}
