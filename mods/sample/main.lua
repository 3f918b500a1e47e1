-- A small mod that grows with the scripting interface. It counts the game's logic frames,
-- turns every gnat (type 10) that spawns into a crawler (type 11), keeps cleared rooms from
-- paying out, holds the action 11 down whenever the game asks whether it is pressed, and
-- reports its counters to the console command "samplecount". It also follows the first
-- crawler across frames and draws a sprite and its name, reported by "sampletrack". Its perks
-- change each run (perks.lua), reported by "sampleperks". It reads the room, sets and takes
-- away a rock, and tunes tears and lasers (mason.lua), reported by "sampleroom".
local counter = require("counter")
local tracker = require("tracker")
local painter = require("painter")
local perks = require("perks")
local mason = require("mason")
local mod = NewMod("Sample Mod", 1)

mod:AddCallback(Callback.PostUpdate, function()
    counter.Add("frames")
    tracker.Update()
    mason.Update()
end)

mod:AddCallback(Callback.PostTearInit, function(_, tear)
    mason.TuneTear(tear)
end)

mod:AddCallback(Callback.PostLaserInit, function(_, laser)
    mason.TuneLaser(laser)
end)

mod:AddCallback(Callback.PostNPCInit, function(_, npc)
    tracker.Start(npc)
end, 11)

mod:AddCallback(Callback.PostRender, function()
    painter.Draw()
    perks.Write()
end)

mod:AddCallback(Callback.PostGameStart, function(_, continued)
    if not continued then
        perks.GiveStartItem()
    end
end)

mod:AddCallback(Callback.PostFireTear, function(_, tear)
    perks.Tint(tear)
end)

mod:AddCallback(Callback.PrePickupCollision, function()
    return perks.KeepKey()
end, perks.KeyVariant)

mod:AddCallback(Callback.PostGetCollectible, function(_, _, pool)
    return perks.Pick(pool)
end)

mod:AddCallback(Callback.PreEntitySpawn, function(_, type)
    if type == 10 then
        counter.Add("replaced")
        return { 11 }
    end
end)

mod:AddCallback(Callback.PreRoomRewardSpawn, function()
    counter.Add("rewards")
    return true
end)

mod:AddCallback(Callback.PreActionHook, function(_, entity, kind, action)
    if action == 11 then
        return true
    end
end, ActionHook.Pressed)

mod:AddCallback(Callback.ExecuteConCommand, function(_, command, parameters)
    if command == "samplecount" then
        return counter.Report()
    end
    if command == "sampletrack" then
        return tracker.Report() .. " " .. painter.Report() .. "\n"
    end
    if command == "sampleroom" then
        return mason.Report()
    end
    if command == "sampleperks" or command == "sampletext" then
        return perks.Command(parameters)
    end
end)
