/*
 * Three local helpers build the animation lists and looks, and one entry function hands the
 * finished looks to AddMonster one at a time. The list helpers return a new vector on every call,
 * so a change made to one monster's list does not reach another's.
 */
#include "MonsterKit.h"

#include <string>

// The sliding blobs, the corded walker's body, head and cord, and the pop-ups that come up
// facing one of four ways: each way has its own appear, shoot and vanish.
namespace {

// Gives twelve animations, three per way, with the way joined to the name, as in AppearLeft,
// ShootLeft and VanishLeft.
std::vector<MonsterAnimation> PopUpSet()
{
    std::vector<MonsterAnimation> set;
    for (const char* way : {"Left", "Up", "Right", "Down"})
    {
        MonsterAnimation appear{std::string("Appear") + way, 6, 2, false};
        appear.dropFrom = 12.0f;
        MonsterAnimation shoot{std::string("Shoot") + way, 8, 2, false};
        shoot.openFrom = 3;
        // The event's 8 is past the last frame, 7, so it does not count frames as openFrom does.
        // At 2 ticks a frame it falls on frame 4, just after the opening at 3.
        shoot.events = {{"Shoot", 8}};
        MonsterAnimation vanish{std::string("Vanish") + way, 6, 2, false};
        vanish.shrinks = true;
        set.push_back(appear);
        set.push_back(shoot);
        set.push_back(vanish);
    }
    return set;
}

std::vector<MonsterAnimation> SliderSet()
{
    MonsterAnimation lunge{"Attack01", 10, 2, false};
    lunge.openFrom = 3;
    // This event shares its name with the looping Slide animation below, but the two are separate
    // entries.
    lunge.events = {{"Slide", 10}};
    return {MonsterAnimation{"Idle", 4, 4}, MonsterAnimation{"Slide", 2, 3}, lunge};
}

MonsterLook PopUp(const char* name, Rgba body, Rgba accent)
{
    MonsterLook look{name, MonsterShape::Blob, body, accent, 13, PopUpSet()};
    look.muzzle = true;
    // Unlike the other looks with a muzzle, these also name it.
    look.muzzleName = "ShootPos";
    return look;
}

} // namespace

void AddMonsterPopUpSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows, {"slidingblob", MonsterShape::Blob, {120, 90, 70, 255}, {250, 230, 210, 255}, 14, SliderSet()});
    AddMonster(content, shadows, {"darkslidingblob", MonsterShape::Blob, {45, 40, 45, 255}, {220, 60, 60, 255}, 14, SliderSet()});
    AddMonster(content, shadows,
               {"cordedbody", MonsterShape::Walker, {170, 120, 120, 255}, {250, 220, 200, 255}, 13, {MonsterAnimation{"Body", 4, 3}}});
    AddMonster(content, shadows,
               {"cordedhead", MonsterShape::Blob, {190, 130, 130, 255}, {120, 20, 30, 255}, 11, {MonsterAnimation{"Head", 4, 3}}});
    AddMonster(content, shadows,
               {"cordedcord", MonsterShape::Bead, {140, 80, 80, 255}, {250, 220, 200, 255}, 4, {MonsterAnimation{"Cord", 2, 8}}});
    AddMonster(content, shadows, PopUp("popupsprayer", {200, 200, 210, 255}, {90, 160, 220, 255}));
    AddMonster(content, shadows, PopUp("popuplaser", {90, 60, 110, 255}, {255, 80, 80, 255}));
}
