-- A small mod that grows with the scripting interface. It counts the game's logic frames,
-- turns every gnat (type 10) that spawns into a crawler (type 11), keeps cleared rooms from
-- paying out, holds the action 11 down whenever the game asks whether it is pressed, and
-- reports its counters to the console command "samplecount". It also follows the first
-- crawler across frames and draws a sprite and its name, reported by "sampletrack".
local counter = require("counter")
local tracker = require("tracker")
local painter = require("painter")
local mod = NewMod("Sample Mod", 1)

mod:AddCallback(Callback.PostUpdate, function()
    counter.Add("frames")
    tracker.Update()
end)

mod:AddCallback(Callback.PostNPCInit, function(_, npc)
    tracker.Start(npc)
end, 11)

mod:AddCallback(Callback.PostRender, function()
    painter.Draw()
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

mod:AddCallback(Callback.ExecuteConCommand, function(_, command)
    if command == "samplecount" then
        return counter.Report()
    end
    if command == "sampletrack" then
        return tracker.Report() .. " " .. painter.Report() .. "\n"
    end
end)
