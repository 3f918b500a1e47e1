-- Named counters that the sample mod reports on the console.
local counter = { values = {}, order = {} }

function counter.Add(name)
    if counter.values[name] == nil then
        counter.values[name] = 0
        counter.order[#counter.order + 1] = name
    end
    counter.values[name] = counter.values[name] + 1
end

function counter.Report()
    local parts = {}
    for _, name in ipairs(counter.order) do
        parts[#parts + 1] = name .. "=" .. counter.values[name]
    end
    return table.concat(parts, " ") .. "\n"
end

return counter
