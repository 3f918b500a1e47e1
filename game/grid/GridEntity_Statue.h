#pragma once

#include "entity/EntityHandle.h"
#include "grid/GridEntity.h"

// A solid cell under a devil or angel figure, which an effect entity shows. An explosion
// breaks a standing angel statue and releases one of the two angel guardians.
class GridEntity_Statue : public GridEntity
{
public:
    enum eStatueVariant : uint32_t
    {
        STATUE_DEVIL = 0,
        STATUE_ANGEL = 1,
    };

    void Update() override;
    // The figure effect draws the statue.
    void Render(const ZIRK::Math::Vector2&) override {}
    // Breaks a standing angel statue once the guardians are unlocked; true also while they
    // are not, though the statue stands on.
    bool Destroy(bool immediate) override;

    Entity* GetFigure() const { return m_figure.Get(); }

protected:
    void LoadGraphics() override;

private:
    void ReleaseGuardian();

    EntityHandle m_figure;
};
