-- Plays by itself for the soak run: moves to a new floor every SOAK_FLOOR_FRAMES frames (every
-- floor of the game in turn, so every backdrop is seen), walks to another room of the floor,
-- fires tears, spawns monsters and drops bombs. It prints one "soak floor" line per floor.
-- The soak script writes the pace (frames per floor) into pace.lua beside it.
local mod = NewMod("Soak", 1)
local paced, pace = pcall(require, "pace")
local floorFrames = paced and tonumber(pace) or 2400
local frame = 0
local floors = 0

-- Every floor the game has, by stage and look: 1-12 in the first look, 1-8, 10 and 11 in the
-- second, 1-8 in the third.
local floorList = {}
for stage = 1, 12 do
    floorList[#floorList + 1] = tostring(stage)
end
for stage = 1, 11 do
    if stage ~= 9 then
        floorList[#floorList + 1] = stage .. "a"
    end
end
for stage = 1, 8 do
    floorList[#floorList + 1] = stage .. "b"
end

local function nextFloor()
    local floor = floorList[floors % #floorList + 1]
    floors = floors + 1
    Vemor.ExecuteCommand("stage " .. floor)
    print("soak floor " .. floors .. " stage " .. floor)
end

local function anotherRoom()
    local level = Game():GetLevel()
    local rooms = level:GetRooms()
    local count = rooms.Size
    if count == nil or count < 1 then
        return
    end
    local room = rooms:Get(frame // 300 % count)
    -- The safe index is a cell of the room itself; an L-shaped room's corner may be empty.
    if room ~= nil and room.SafeGridIndex >= 0 then
        Game():ChangeRoom(room.SafeGridIndex)
    end
end

mod:AddCallback(Callback.PostUpdate, function()
    frame = frame + 1
    local player = Vemor.GetPlayer(0)
    if player == nil then
        return
    end
    if frame == 1 then
        -- The player must live the whole hour, bombs and monsters notwithstanding.
        Vemor.ExecuteCommand("debug 3")
    end
    if frame % floorFrames == 1 then
        nextFloor()
    elseif frame % 300 == 150 then
        anotherRoom()
    end
    if frame % 6 == 0 then
        local angle = frame * 7 % 360
        player:FireTear(player.Position, Vector.FromAngle(angle):Resized(10), false, false, false)
    end
    if frame % 120 == 30 then
        Vemor.ExecuteCommand("spawn 10.0")
        Vemor.ExecuteCommand("spawn 11.0")
    end
    if frame % 180 == 90 then
        Vemor.Spawn(4, 0, 0, player.Position + Vector(40, 0), Vector(0, 0), player)
    end
end)
