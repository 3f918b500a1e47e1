#include "save/Seeds.h"

void Seeds::AddSeedEffect(int32_t id)
{
    if (id >= 0 && id < kEffectCount)
        m_Effects.set(static_cast<size_t>(id));
}
