-- What the sample mod does with the room and its weapons: on its first update in a run it reads
-- the room's shape and grid size, finds the first free cell of the second row in the grid and
-- sets a rock there, whose cell then reads as blocked; it takes the rock away again two updates
-- later. It makes every
-- tear one and a half times its size and heavier to push with, and every laser hit each enemy
-- once within a shorter reach. "sampleroom" reports it.
local mason = { updates = 0, shape = -1, width = 0, height = 0, size = 0, cell = -1, placed = false,
                removed = false, collision = -1, tears = 0, lasers = 0 }

mason.RockType = 2
mason.TearScale = 1.5
mason.TearKnockback = 3
mason.LaserReach = 120

-- The first cell of the second row, inside the walls, with nothing on it and nothing blocking it.
function mason.FreeCell(room)
    for column = 1, mason.width - 2 do
        local cell = mason.width * 2 + column
        if room:GetGridEntity(cell) == nil and room:GetGridCollision(cell) == 0 then
            return cell
        end
    end
    return -1
end

function mason.Update()
    local room = Game():GetRoom()
    if room == nil then
        return
    end
    mason.updates = mason.updates + 1
    if mason.updates == 1 then
        mason.shape = room:GetRoomShape()
        mason.width = room:GetGridWidth()
        mason.height = room:GetGridHeight()
        mason.size = room:GetGridSize()
        mason.cell = mason.FreeCell(room)
        if mason.cell >= 0 then
            room:SpawnGridEntity(mason.cell, mason.RockType, 0, 1, 0)
            local rock = room:GetGridEntity(mason.cell)
            mason.placed = rock ~= nil and rock:GetType() == mason.RockType
            mason.collision = room:GetGridCollision(mason.cell)
        end
    elseif mason.updates == 3 and mason.placed then
        room:RemoveGridEntity(mason.cell, 0, false)
    elseif mason.updates == 4 and mason.placed then
        -- The room takes removed grid objects away in its own update.
        mason.removed = room:GetGridEntity(mason.cell) == nil
    end
end

function mason.TuneTear(tear)
    tear.Scale = mason.TearScale
    tear:SetKnockbackMultiplier(mason.TearKnockback)
    mason.tears = mason.tears + 1
end

function mason.TuneLaser(laser)
    laser:SetOneHit(true)
    laser:SetMaxDistance(mason.LaserReach)
    mason.lasers = mason.lasers + 1
end

function mason.Report()
    return "shape=" .. mason.shape .. " grid=" .. mason.width .. "x" .. mason.height .. "/" .. mason.size ..
        " cell=" .. mason.cell .. " placed=" .. tostring(mason.placed) .. " collision=" .. mason.collision ..
        " removed=" .. tostring(mason.removed) ..
        " tears=" .. mason.tears .. " lasers=" .. mason.lasers .. "\n"
end

return mason
