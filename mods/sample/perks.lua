-- What the sample mod changes in a run: a collectible for the player at the start of every new
-- run, reddened tears, keys that the player cannot pick up, one collectible for every pick of
-- the treasure pool, and a line of magenta text over the room. "sampleperks" reports how often
-- each happened; "sampletext off" and "sampletext on" hide and show the text.
local perks = { showText = true, counts = { given = 0, tinted = 0, kept = 0, picked = 0, written = 0 } }

perks.StartItem = 3
perks.TreasurePool = 0
perks.TreasurePick = 9
perks.KeyVariant = 30

function perks.GiveStartItem()
    local player = Vemor.GetPlayer(0)
    if player == nil then
        return
    end
    player:AddCollectible(perks.StartItem, 0, true)
    perks.counts.given = perks.counts.given + 1
end

function perks.Tint(tear)
    tear.Color = Color(1, 0.25, 0.25, 1, 0, 0, 0)
    perks.counts.tinted = perks.counts.tinted + 1
end

-- True keeps the player's hands off the key, and the key where it lies.
function perks.KeepKey()
    perks.counts.kept = perks.counts.kept + 1
    return true
end

function perks.Pick(pool)
    if pool ~= perks.TreasurePool then
        return nil
    end
    perks.counts.picked = perks.counts.picked + 1
    return perks.TreasurePick
end

function perks.Write()
    if not perks.showText then
        return
    end
    Vemor.RenderText("Sample Mod", 24, 40, 1, 0, 1, 1)
    perks.counts.written = perks.counts.written + 1
end

function perks.Command(parameters)
    if parameters == "off" or parameters == "on" then
        perks.showText = parameters == "on"
        return "text " .. parameters .. "\n"
    end
    local c = perks.counts
    return "given=" .. c.given .. " tinted=" .. c.tinted .. " kept=" .. c.kept .. " picked=" .. c.picked ..
        " written=" .. c.written .. "\n"
end

return perks
