#!/usr/bin/env bash
# Proves that the structure checks catch what they are meant to: copies Source/, game/ and the
# scripts into a temporary folder, makes one purpose-made breach at a time, and expects the named
# check to fail with it and to pass again once it is reverted. Needs no build.
#
# Each case is one line of CASES: the file to change, the text appended to it (\n starts a new
# line), and the check expected to fail (a function below), separated by '|'; a fourth field
# 'pass' marks text the check must let through. A new check adds its function and its lines.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
cp -r "$checkout/Source" "$checkout/game" "$checkout/scripts" "$ROOT/"

layers() { python3 "$ROOT/scripts/check-layers.py" --root "$ROOT"; }
ids() { python3 "$ROOT/scripts/check-ids.py" --root "$ROOT"; }

CASES='
game/entity/Entity.cpp|#include <app/Game.h>|layers
game/entity/Entity.cpp|#include <core/Run.h>|layers
game/entity/Entity.cpp|extern Game* g_Game;|layers
game/player/Entity_Player.cpp|extern ModRegistry g_ModRegistry;|layers
game/entity/Entity.cpp|#include "room/Room.h"|layers
game/core/ResourcePaths.cpp|#include "entity/Entity.h"|layers
game/core/Run.h|namespace Run {\nint32_t ExtraA();\nint32_t ExtraB();\nint32_t ExtraC();\nint32_t ExtraD();\nint32_t ExtraE();\nint32_t ExtraF();\nint32_t ExtraG();\nint32_t ExtraH();\nint32_t ExtraI();\nint32_t ExtraJ();\nint32_t ExtraK();\nint32_t ExtraL();\n} // namespace Run|layers
game/entity/Entity.cpp|constexpr int32_t kCollectibleExtra = 42;|ids
game/entity/Entity.cpp|bool IsExtraKind(const Entity& entity) { return entity.GetType() == 42; }|ids
game/grid/GridEntity_Rock.cpp|int32_t ExtraKind(int32_t entityType) { switch (entityType) { case 42: return 1; default: return 0; } }|ids
game/player/Entity_Player.cpp|constexpr int32_t kLaserItem = 68;|ids
game/level/Level.cpp|bool IsExtraChallenge(int32_t challenge) { return challenge == 32; }|ids
game/entity/Entity.cpp|bool IsExtraBoss(int32_t BossID) { return BossID == 55; }|ids
game/room/Room.cpp|bool ExtraUnlocked() { return Run::IsAchievementUnlocked(320); }|ids
game/player/Entity_Player.cpp|uint64_t ExtraTearFlags(uint64_t tearFlags) { return tearFlags & ~(1ull << 28); }|ids
game/familiars/Entity_Familiar.cpp|constexpr uint64_t kExtraFlags = TearFlagBit(28);|ids
game/ai/monsters/MirrorAndSpikeBlock.cpp|constexpr int32_t kPoofSubType = 2;|ids
game/familiars/variants/Orbitals.cpp|constexpr int32_t kLastFamiliarVariant = 130;|ids
game/core/ids/EffectIds.h|constexpr bool IsExtraEffect(int32_t variant) { return variant == 42; }|ids
game/pickups/Entity_Pickup_Init.cpp|int32_t ExtraTable(int32_t subtypeClass) { switch (subtypeClass) { case 7: return 1; default: return 0; } }|ids
game/player/PlayerStats.cpp|bool ExtraLaser(const Entity_Player& player) { return player.HasCollectible(68); }|ids
game/player/PlayerStats_Damage.cpp|bool ExtraSet(const PlayerStatInputs& in) { return in.Trinket(80); }|ids
game/level/Level_Generation.cpp|bool ExtraOdds(const FloorGenerationInputs& inputs) { return inputs.ActiveItem == 439; }|ids
game/player/PlayerStats.cpp|bool ExtraNamed(const PlayerStatInputs& in, const Entity_Player& player) { return in.Has(CollectibleLaserA) && list.Count(0) == 0 && player.GetActiveItem() != 0; }|ids|pass
'

failed=0
run() {
    local name="$1" expected="$2"
    if "$name" > "$ROOT/output.txt" 2>&1; then actual=pass; else actual=fail; fi
    if [ "$actual" != "$expected" ]; then
        echo "expected $name to $expected: $3"
        cat "$ROOT/output.txt"
        failed=1
    fi
}

checks=$(printf '%s\n' "$CASES" | cut -s -d'|' -f3 | sort -u)
for check in $checks; do
    run "$check" pass "the untouched tree"
done
while IFS='|' read -r file text check expected; do
    [ -n "$file" ] || continue
    cp "$ROOT/$file" "$ROOT/original"
    printf '\n%b\n' "$text" >> "$ROOT/$file"
    run "$check" "${expected:-fail}" "$file with '$text'"
    cp "$ROOT/original" "$ROOT/$file"
    run "$check" pass "$file reverted"
done <<< "$CASES"

# Each installed interface's budget, on both sides: filled to the budget it passes, one operation
# past it fails.
add_operations() {
    python3 - "$ROOT/$1" "$2" "$3" <<'PY'
import re, sys
path, name, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(path).read()
start = re.search(rf"^class {name}\b[^;{{]*\{{", text, re.M).end()
end = text.index("\n};", start)
extra = "".join(f"\n    virtual void ExtraOperation{i}() {{}}" for i in range(count))
open(path, "w").write(text[:end] + extra + text[end:])
PY
}
budgets=$(layers | sed -n 's/^\(game\/[^:]*\): \([A-Za-z]*\): \([0-9]*\) operations (at most \([0-9]*\))$/\1 \2 \3 \4/p')
[ -n "$budgets" ] || { echo "the layer check printed no interface budget"; failed=1; }
while read -r file name count budget; do
    [ -n "$file" ] || continue
    cp "$ROOT/$file" "$ROOT/original"
    add_operations "$file" "$name" $((budget - count))
    run layers pass "$name filled to its budget of $budget"
    add_operations "$file" "$name" 1
    run layers fail "$name one operation past its budget of $budget"
    cp "$ROOT/original" "$ROOT/$file"
done <<< "$budgets"

# A new services header is held to the budget too, though nothing installs its class: the room's
# interfaces are found by their header's name.
new_services() {
    local file="$ROOT/game/entity/ExtraServices.h"
    printf '#pragma once\n\nclass ExtraServices\n{\npublic:\n    virtual ~ExtraServices() = default;\n' > "$file"
    for ((i = 0; i < $1; i++)); do
        printf '    virtual void ExtraOperation%d() {}\n' "$i" >> "$file"
    done
    printf '};\n' >> "$file"
}
new_services 40
run layers pass "a new services header with 40 operations"
new_services 41
run layers fail "a new services header with 41 operations"
rm "$ROOT/game/entity/ExtraServices.h"

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "layer check cases: every breach caught"
