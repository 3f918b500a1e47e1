/*
 * Paints the rager's two faces and one chain link, packs them on one sheet and describes an actor
 * whose animations come from short pose lists. AddFamiliarRagerSprite makes the cells and declares
 * the layers, then has Animation turn each pose list into body frames, with links and shadow held
 * for the same time. The layer numbers written in Animation must agree with the order in which the
 * actor's layers are pushed; kLinks ties the two together.
 */
#include <string>
#include <utility>
#include <vector>

#include "ActorSpec.h"
#include "ContentSet.h"
#include "Sprites.h"

// The rager: a hot-tempered little blob on a chain held by its player. Its face is calm or
// raging; the chain's links (layers 1 to 9) are laid out toward the player by the game every
// frame, and the shadow comes last.
namespace {

constexpr int kBodyCell = 24;
constexpr int kLinkCell = 8;
constexpr int kLinks = 9;
constexpr float kRadius = 8.5f;
constexpr Rgba kCalmBody{200, 80, 55, 255};
constexpr Rgba kRageBody{235, 45, 30, 255};
constexpr Rgba kBrow{60, 15, 10, 255};
constexpr Rgba kCollar{70, 70, 80, 255};
constexpr Rgba kLink{120, 120, 130, 255};
constexpr Rgba kTooth{250, 245, 230, 255};

Canvas RagerFace(bool raging)
{
    Canvas canvas(kBodyCell, kBodyCell);
    const float centre = kBodyCell * 0.5f;
    // The body's top edge lies near 13 - 7.2 = 5.8, so the collar starting at row 5 straps across
    // it. The body comes first because the later shapes paint over it.
    canvas.FillShadedEllipse(centre, centre + 1.0f, kRadius, kRadius * 0.85f, raging ? kRageBody : kCalmBody);
    // The collar the chain is fastened to.
    canvas.FillRect(static_cast<int>(centre - kRadius * 0.6f), static_cast<int>(centre - kRadius * 0.75f),
                    static_cast<int>(kRadius * 1.2f), 2, kCollar);
    // Eyes under slanted brows; the brows drop lower in a rage.
    const float browDrop = raging ? 1.5f : 0.0f;
    // side mirrors one eye and brow to the other half; the eyes land at about 9 and 15.
    for (float side : {-1.0f, 1.0f})
    {
        const float eyeX = centre + side * kRadius * 0.35f;
        canvas.FillEllipse(eyeX, centre, 1.5f, raging ? 1.2f : 2.0f, Palette::kInk);
        canvas.DrawLine({eyeX - side * 2.5f, centre - 3.5f + browDrop}, {eyeX + side * 1.5f, centre - 2.0f + browDrop},
                        kBrow);
    }
    if (raging)
    {
        // A wide open mouth with teeth.
        canvas.FillEllipse(centre, centre + 4.0f, 3.5f, 2.0f, Palette::kInk);
        // The mouth spans rows 14 to 18, so this strip at row 14 lies along its upper edge. It has
        // to follow the mouth, which would cover part of it.
        canvas.FillRect(static_cast<int>(centre - 3.0f), static_cast<int>(centre + 2.5f), 6, 1, kTooth);
    }
    else
        canvas.DrawLine({centre - 2.5f, centre + 4.0f}, {centre + 2.5f, centre + 4.0f}, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas ChainLink()
{
    Canvas canvas(kLinkCell, kLinkCell);
    const float centre = kLinkCell * 0.5f;
    canvas.FillEllipse(centre, centre, 2.5f, 2.0f, kLink);
    canvas.FillEllipse(centre, centre, 1.0f, 0.8f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// One pose of the body: which face, nudged and scaled, for delay frames.
struct Pose
{
    bool raging;
    float x;
    float y;
    // Percent of natural size, used for both width and height.
    float scale;
    int delay;
};

struct Cells
{
    Cell calm;
    Cell rage;
    Cell link;
    Cell shadow;
};

// The poses shape only the body. Their delays add up to length, which the links and the shadow
// hold as a single frame so that the layers end together: FloatDown, with two poses of 6, gives
// 12.
AnimationSpec Animation(const std::string& name, bool loops, const std::vector<Pose>& poses, const Cells& cells)
{
    int length = 0;
    std::vector<Frame> body;
    for (const Pose& pose : poses)
    {
        Frame frame = Show(pose.raging ? cells.rage : cells.calm, kBodyCell * 0.5f, kBodyCell * 0.8f, pose.delay);
        frame.x = pose.x;
        frame.y = pose.y;
        frame.xScale = frame.yScale = pose.scale;
        body.push_back(frame);
        length += pose.delay;
    }
    AnimationSpec animation(name, loops, {At(0.0f, 0.0f, length)});
    animation.layers.emplace_back(0, body);
    for (int link = 1; link <= kLinks; ++link)
        animation.layers.emplace_back(link, std::vector<Frame>{Show(cells.link, kLinkCell * 0.5f,
                                                                     static_cast<float>(kLinkCell), length)});
    animation.layers.emplace_back(kLinks + 1, std::vector<Frame>{Show(cells.shadow, cells.shadow.width * 0.5f,
                                                                      cells.shadow.height * 0.5f, length)});
    return animation;
}

} // namespace

void AddFamiliarRagerSprite(ContentSet& content, const Shadows& shadows)
{
    const std::string base = "gfx/familiars/rager";
    // Two 24-pixel faces and one 8-pixel link side by side need 56 by 24; another cell needs a
    // larger sheet.
    Sheet& sheet = content.AddSheet(base + ".png", kBodyCell * 2 + kLinkCell, kBodyCell);
    Cells cells;
    cells.calm = sheet.Add(RagerFace(false));
    cells.rage = sheet.Add(RagerFace(true));
    cells.link = sheet.Add(ChainLink());
    cells.shadow = shadows.small;

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers.push_back({"body", 0});
    for (int link = 1; link <= kLinks; ++link)
        actor.layers.push_back({"link" + std::to_string(link), 0});
    // The shadow cell belongs to the second entry in sheets, hence 1 where the body and links have
    // 0. Pushed after nine links, it is layer 10, the kLinks + 1 that Animation uses.
    actor.layers.push_back({"shadow", 1});
    actor.nulls = {"overlay"};
    actor.defaultAnimation = "FloatDown";
    actor.animations.push_back(
        Animation("FloatDown", true, {{false, 0.0f, 0.0f, 100.0f, 6}, {false, 0.0f, -1.0f, 100.0f, 6}}, cells));
    actor.animations.push_back(Animation(
        "FloatDownRage", true,
        {{true, -1.0f, 0.0f, 100.0f, 2}, {true, 1.0f, -1.0f, 100.0f, 2}, {true, 0.0f, 0.0f, 100.0f, 2}}, cells));
    // Ends on the raging face at rest, a pose FloatDownRage also contains; RageEnd goes back and
    // ends on FloatDown's first pose, so the size matches on both sides of a change.
    actor.animations.push_back(Animation(
        "Rage", false, {{false, 0.0f, 0.0f, 105.0f, 2}, {true, 0.0f, -1.0f, 120.0f, 2}, {true, 0.0f, 0.0f, 100.0f, 2}},
        cells));
    actor.animations.push_back(Animation(
        "RageEnd", false, {{true, 0.0f, 0.0f, 95.0f, 2}, {false, 0.0f, 0.0f, 90.0f, 2}, {false, 0.0f, 0.0f, 100.0f, 2}},
        cells));
    actor.animations.push_back(Animation(
        "Appear", false, {{false, 0.0f, 0.0f, 30.0f, 2}, {false, 0.0f, 0.0f, 70.0f, 2}, {false, 0.0f, 0.0f, 100.0f, 2}},
        cells));
    content.AddActor(std::move(actor));
}
