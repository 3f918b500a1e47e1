-- Follows the first crawler (type 11) that appears through a tracked pointer: marks it in its
-- data table, shows it a little larger, slows it every frame, and notes when it is gone.
local tracker = { pointer = nil, followed = 0, lost = false, mark = "none" }

function tracker.Start(npc)
    if tracker.pointer ~= nil or npc.Type ~= 11 then
        return
    end
    tracker.pointer = EntityPtr(npc)
    npc:GetData().SampleMark = "tracked"
    npc.SpriteScale = Vector(1.25, 1.25)
end

function tracker.Update()
    if tracker.pointer == nil or tracker.lost then
        return
    end
    local npc = tracker.pointer.Ref
    if npc == nil then
        tracker.lost = true
        return
    end
    tracker.followed = tracker.followed + 1
    tracker.mark = npc:GetData().SampleMark
    npc.Velocity = npc.Velocity * 0.5
end

function tracker.Report()
    return "followed=" .. tracker.followed .. " lost=" .. tostring(tracker.lost) .. " mark=" .. tracker.mark
end

return tracker
