-- Draws a puff of smoke and the mod's name in a corner of the screen after the game has drawn.
-- The sprite and the font load on the first draw, once the game's resources are reachable.
local painter = { sprite = Sprite(), font = Font(), drawn = 0 }

local function Prepare()
    if painter.font:IsLoaded() then
        return
    end
    painter.font:Load("font/terminus8.fnt")
    painter.sprite:Load("gfx/effects/poof.anm2", true)
    painter.sprite:Play(painter.sprite:GetDefaultAnimation(), true)
end

function painter.Draw()
    Prepare()
    painter.sprite:Update()
    painter.sprite:Render(Vector(48, 48), Vector(0, 0), Vector(0, 0))
    painter.font:DrawString("Sample Mod", 16, 16, ZColor(1, 1, 1, 1), 0, false)
    painter.drawn = painter.drawn + 1
end

function painter.Report()
    return "drawn=" .. painter.drawn .. " font=" .. tostring(painter.font:IsLoaded()) .. " sprite=" ..
        tostring(painter.sprite:IsLoaded()) .. " width=" .. painter.font:GetStringWidth("Sample Mod")
end

return painter
