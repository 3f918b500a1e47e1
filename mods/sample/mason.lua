-- What the sample mod does with the room and its weapons: on its first update in a run it reads
-- the room's shape and grid size and sets a rock in the second row, which it takes away again
-- two updates later. It makes every tear one and a half times its size and heavier to push
-- with, and every laser hit each enemy once within a shorter reach. "sampleroom" reports it.
local mason = { updates = 0, shape = -1, width = 0, height = 0, size = 0, placed = false, removed = false,
                tears = 0, lasers = 0 }

mason.RockType = 2
mason.TearScale = 1.5
mason.TearKnockback = 3
mason.LaserReach = 120

function mason.RockCell()
    return mason.width * 2 + 3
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
        room:SpawnGridEntity(mason.RockCell(), mason.RockType, 0, 1, 0)
        local rock = room:GetGridEntity(mason.RockCell())
        mason.placed = rock ~= nil and rock:GetType() == mason.RockType
    elseif mason.updates == 3 then
        room:RemoveGridEntity(mason.RockCell(), 0, false)
    elseif mason.updates == 4 then
        -- The room takes removed grid objects away in its own update.
        mason.removed = room:GetGridEntity(mason.RockCell()) == nil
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
        " placed=" .. tostring(mason.placed) .. " removed=" .. tostring(mason.removed) ..
        " tears=" .. mason.tears .. " lasers=" .. mason.lasers .. "\n"
end

return mason
