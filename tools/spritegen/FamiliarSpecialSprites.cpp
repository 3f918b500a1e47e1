/*
 * Describes the special companions mostly as data: a name, a shape, two colours, a radius and a
 * list of timed poses, which Look bundles and AddMonster turns into content. Helpers build the
 * shared pose lists, so the chargers, the weapon copier and the shape changer's forms have the
 * same pose names and timings. The leashed companion takes another path: AddChainedFamiliar paints
 * its body and link and builds an ActorSpec layer by layer, since its chain needs layers of its
 * own.
 */
#include <cstdio>
#include <initializer_list>
#include <string>

#include "MonsterKit.h"

namespace {

// The pose does not loop. With the default of -1, openFrom matches no frame, while 0 names the
// first one.
MonsterAnimation Once(const char* name, int frames, int delay, int openFrom = -1)
{
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = openFrom;
    return animation;
}

// A one-time pose that fires an event on one of its frames.
MonsterAnimation WithEvent(const char* name, int frames, int delay, const char* event, int frame)
{
    // One index serves both as openFrom and as the event's moment, so the look opens just as the
    // event fires. It must lie below frames, as 4 does in the 8-frame spawns.
    MonsterAnimation animation = Once(name, frames, delay, frame);
    animation.events.push_back({event, frame});
    return animation;
}

// The shooters' poses: floating and shooting toward a side and charging toward it.
std::vector<MonsterAnimation> ShooterAnimations()
{
    std::vector<MonsterAnimation> list{{"FloatDown", 4, 3}, {"FloatUp", 4, 3}, {"FloatSide", 4, 3}, {"Idle", 4, 3}};
    for (const char* name : {"FloatShootDown", "FloatShootUp", "FloatShootSide"})
        list.push_back(Once(name, 4, 2, 0));
    // A charge lasts 10 frames of 3, 30 in all, and opens late, from frame 7; the shots above last
    // 4 frames of 2 and open at once.
    for (const char* name : {"FloatChargeDown", "FloatChargeUp", "FloatChargeSide"})
        list.push_back(Once(name, 10, 3, 7));
    return list;
}

MonsterLook Look(const char* name, MonsterShape shape, Rgba body, Rgba accent, float radius,
                 std::vector<MonsterAnimation> animations)
{
    // The six values fill MonsterLook in order; folder is set apart from them and has to be in
    // place before the look goes to AddMonster.
    MonsterLook look{name, shape, body, accent, radius, std::move(animations)};
    look.folder = "gfx/familiars/";
    return look;
}

// The coin eater grows through four looks; its payouts fire "Spawn".
std::vector<MonsterAnimation> CoinEaterAnimations()
{
    return {Once("Level1Float", 8, 3),
            {"Level2Idle", 4, 4},
            {"Level2Walking", 4, 2},
            WithEvent("Level2Spawn", 8, 3, "Spawn", 4),
            {"Level3Idle", 4, 4},
            {"Level3Walking", 4, 2},
            Once("Level3Shoot", 4, 2, 0),
            {"Level4Idle", 4, 4},
            {"Level4Walking", 4, 2},
            WithEvent("Level4Spawn", 8, 3, "Spawn", 4)};
}

constexpr int kChainCell = 24;
constexpr int kLinkCell = 8;
// The one frame in each layer of a chained companion lasts this long, and so does the whole
// animation.
constexpr int kChainHold = 16;

Canvas ChainedBody(Rgba body, Rgba accent, float radius)
{
    Canvas canvas(kChainCell, kChainCell);
    const float centre = kChainCell * 0.5f;
    // With radius 9 the body reaches from 3 to 21 across the 24-pixel cell, and the collar becomes
    // a 10 by 2 strip starting at 6, 5. A radius above 12 would run over the cell's sides.
    canvas.FillShadedEllipse(centre, centre + 1.0f, radius, radius * 0.85f, body);
    // A collar where the chain is fastened, and two eyes.
    canvas.FillRect(static_cast<int>(centre - radius * 0.6f), static_cast<int>(centre - radius * 0.7f),
                    static_cast<int>(radius * 1.2f), 2, accent);
    canvas.FillEllipse(centre - radius * 0.35f, centre, 1.5f, 2.0f, Palette::kInk);
    canvas.FillEllipse(centre + radius * 0.35f, centre, 1.5f, 2.0f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas ChainLink(Rgba colour)
{
    Canvas canvas(kLinkCell, kLinkCell);
    const float centre = kLinkCell * 0.5f;
    canvas.FillEllipse(centre, centre, 2.5f, 2.0f, colour);
    canvas.FillEllipse(centre, centre, 1.0f, 0.8f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A companion on a chain: its body on layer 0 and the links on layers 1 to links, which the
// game lays out toward its player every frame; the shadow comes last.
void AddChainedFamiliar(ContentSet& content, const Shadows& shadows, const std::string& name, Rgba body, Rgba accent,
                        float radius, int links)
{
    const std::string base = "gfx/familiars/" + name;
    Sheet& sheet = content.AddSheet(base + ".png", kChainCell + kLinkCell, kChainCell);
    const Cell bodyCell = sheet.Add(ChainedBody(body, accent, radius));
    // The link takes the accent colour that the collar also has, so chain and collar match.
    const Cell linkCell = sheet.Add(ChainLink(accent));
    const Cell& shadow = shadows.medium;

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers.push_back({"body", 0});
    for (int link = 1; link <= links; ++link)
        actor.layers.push_back({"link" + std::to_string(link), 0});
    // The order of these pushes fixes the layer numbers used below: the shadow must be links + 1.
    // With 8 links it is layer 9; with none the link loops do not run and it is layer 1.
    actor.layers.push_back({"shadow", 1});
    actor.nulls = {"overlay"};
    actor.defaultAnimation = "Idle";
    for (const char* animationName : {"Idle", "Appear"})
    {
        // The names are C strings, so one side is made a std::string to compare text and not
        // pointers. Idle loops and Appear plays once; otherwise the two are alike.
        AnimationSpec animation(animationName, std::string(animationName) == "Idle", {At(0.0f, 0.0f, kChainHold)});
        animation.layers.emplace_back(0, std::vector<Frame>{Show(bodyCell, kChainCell * 0.5f, kChainCell * 0.8f,
                                                                 kChainHold)});
        for (int link = 1; link <= links; ++link)
        {
            Frame frame = Show(linkCell, kLinkCell * 0.5f, static_cast<float>(kLinkCell), kChainHold);
            animation.layers.emplace_back(link, std::vector<Frame>{frame});
        }
        animation.layers.emplace_back(links + 1, std::vector<Frame>{Show(shadow, shadow.width * 0.5f,
                                                                         shadow.height * 0.5f, kChainHold)});
        actor.animations.push_back(std::move(animation));
    }
    content.AddActor(std::move(actor));
}

} // namespace

// The special companions: the coin eater, the chargers and the weapon copier, the roamers, the
// flyers and the shape changer with one sheet per form it takes.
void AddFamiliarSpecialSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               Look("coineater", MonsterShape::Blob, {226, 186, 70, 255}, {90, 60, 20, 255}, 9, CoinEaterAnimations()));
    AddMonster(content, shadows,
               Look("beamcharger", MonsterShape::Blob, {200, 60, 60, 255}, {250, 220, 220, 255}, 8, ShooterAnimations()));
    AddMonster(content, shadows,
               Look("fancharger", MonsterShape::Blob, {150, 30, 40, 255}, {240, 160, 160, 255}, 8, ShooterAnimations()));
    AddMonster(content, shadows,
               Look("weaponcopier", MonsterShape::Blob, {120, 120, 140, 255}, {30, 30, 40, 255}, 8, ShooterAnimations()));
    AddMonster(content, shadows,
               Look("dasher", MonsterShape::Blob, {90, 160, 90, 255}, {20, 50, 20, 255}, 9,
                    {{"Idle", 4, 4}, Once("ChargeStart", 4, 2), {"Charging", 4, 2}, {"Dashing", 2, 2},
                     Once("DashStop", 4, 3)}));
    AddMonster(content, shadows,
               Look("roamer", MonsterShape::Walker, {170, 140, 110, 255}, {60, 40, 30, 255}, 8,
                    {{"Idle", 4, 4}, {"Walk", 4, 2}}));
    AddMonster(content, shadows,
               Look("hunter", MonsterShape::Walker, {110, 110, 170, 255}, {30, 30, 60, 255}, 8,
                    {{"Idle", 4, 4}, {"Walk", 4, 2}}));
    AddMonster(content, shadows,
               Look("spitter", MonsterShape::Fly, {130, 160, 60, 255}, {240, 240, 200, 255}, 7,
                    {{"Fly", 2, 2}, WithEvent("Attack", 8, 2, "Shoot", 4)}));
    AddMonster(content, shadows,
               Look("seeker", MonsterShape::Fly, {200, 200, 230, 255}, {60, 60, 120, 255}, 6, {{"Float", 2, 2}}));
    AddMonster(content, shadows,
               Look("angryfly", MonsterShape::Fly, {60, 50, 50, 255}, {220, 60, 40, 255}, 6, {{"Fly", 2, 2}}));
    AddChainedFamiliar(content, shadows, "leashed", {140, 100, 170, 255}, {90, 90, 100, 255}, 9.0f, 8);
    AddMonster(content, shadows,
               Look("wallcrawler", MonsterShape::Walker, {80, 80, 80, 255}, {200, 200, 200, 255}, 7,
                    {{"Walk", 4, 2}}));
    AddMonster(content, shadows,
               Look("shapechanger", MonsterShape::Blob, {200, 230, 250, 160}, {60, 90, 140, 255}, 8,
                    ShooterAnimations()));
    // One sheet per form, pale and glassy; one form draws from an animation file of its own.
    for (int form : {3, 4, 47, 51, 53, 54, 55, 58, 59, 61, 63, 80, 87, 92, 107, 108, 112})
    {
        // 21 fixed characters, three digits and the closing zero make 25, which fits. Form 3 is
        // padded to 003.
        char name[40];
        std::snprintf(name, sizeof(name), "shapechanger/familiar%03d", form);
        // Only the red part varies with the form. Form 3 gives 111 % 100 = 11 and so 161; the
        // range is 150 to 249, which fits an unsigned char. As 37 shares no factor with 100, two
        // forms get the same shade only when they differ by a multiple of 100, and no two in this
        // list do.
        const auto shade = static_cast<unsigned char>(150 + (form * 37) % 100);
        AddMonster(content, shadows,
                   Look(name, MonsterShape::Blob, {shade, 230, 250, 170}, {60, 90, 140, 255}, 8, ShooterAnimations()));
    }
}
