-- Helpers on top of the Vemor namespace, run after the named numbers at every start of the
-- scripting engine and before any mod.

-- A mod table that registers itself; its AddCallback takes the filter as optional.
function NewMod(name, apiVersion)
    local mod = { Name = name }
    Vemor.RegisterMod(mod, name, apiVersion or 1)
    function mod:AddCallback(id, fn, filter)
        Vemor.AddCallback(self, id, fn, filter or AnyFilter)
    end
    function mod:RemoveCallback(id, fn)
        Vemor.RemoveCallback(self, id, fn)
    end
    return mod
end
