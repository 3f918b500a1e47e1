/*
 * Turns a monster's actor record into a small framed portrait. Draw looks the actor up by path,
 * FirstPose paints the first frame of its shown layers onto a canvas, and Framed crops, scales and
 * centres that canvas on paper. Between the two, Visible decides whether the pose shows enough of
 * a body; if not, the actor's other animations are tried in order. The helpers share no changing
 * state: positions pass from ShownLayers to DrawPlaced as Placed records in the actor's own
 * coordinates, which may be negative until the pose origin is subtracted.
 */
#include "MonsterPortraits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MenuArt.h"

namespace MonsterPortraits {

namespace {

// The inner 28 centred in 32 leaves at least two pixels on each side of a monster, one of paper
// and one for the outer ring.
constexpr int kFrameSize = 32;
constexpr int kInnerSize = 28;
// A broken record cannot make the pose canvas huge.
constexpr int kMaxPoseSize = 512;
// Limits used by Visible. The span is compared as last minus first pixel, so 128 columns still
// pass and 129 do not.
constexpr int kMinSeenTexels = 24;
constexpr int kMaxSeenSpan = 128;
constexpr uint8_t kMostlyOpaque = 128;

// One layer ready to paint. The frame is a copy but the sheet is borrowed from the actor, so a
// record must not outlive it. The edges and sizes are fractional, in the actor's coordinates with
// the scale already applied.
struct Placed
{
    const Sheet* sheet = nullptr;
    Frame frame;
    float left = 0, top = 0, width = 0, height = 0;
};

// Falls back to the first animation when no name matches, and to null when there are none;
// FirstPose accepts null. The result points into the actor's own list and stays valid while that
// list is unchanged.
const AnimationSpec* DefaultAnimation(const ActorSpec& actor)
{
    for (const AnimationSpec& animation : actor.animations)
        if (animation.name == actor.defaultAnimation)
            return &animation;
    return actor.animations.empty() ? nullptr : &actor.animations.front();
}

// Follows two steps: the track's layer id is a position in the layers, and that layer's sheet id
// is a position in the sheets. A bad id at either step gives null, and ShownLayers then leaves the
// layer out.
const Sheet* LayerSheet(const ActorSpec& actor, int layerId)
{
    if (layerId < 0 || layerId >= static_cast<int>(actor.layers.size()))
        return nullptr;
    const int sheetId = actor.layers[static_cast<size_t>(layerId)].sheetId;
    if (sheetId < 0 || sheetId >= static_cast<int>(actor.sheets.size()))
        return nullptr;
    return actor.sheets[static_cast<size_t>(sheetId)];
}

// Keeps the order of the tracks, which is also the painting order, so a later track covers an
// earlier one.
std::vector<Placed> ShownLayers(const ActorSpec& actor, const AnimationSpec& animation)
{
    std::vector<Placed> shown;
    for (const LayerTrack& track : animation.layers)
    {
        // The empty test has to come before front(), which is undefined on an empty vector.
        if (!track.visible || track.frames.empty())
            continue;
        const Frame& frame = track.frames.front();
        const Sheet* sheet = LayerSheet(actor, track.layerId);
        // An empty crop must be dropped here, because DrawPlaced clamps its reads to crop width
        // minus one and crop height minus one.
        if (!frame.visible || sheet == nullptr || frame.crop.width <= 0 || frame.crop.height <= 0)
            continue;
        // Scales are percentages, and only their size counts here: 50 and -50 both give 0.5. A
        // scale of zero is skipped below, since DrawPlaced divides by the scaled size.
        const float xScale = std::fabs(frame.xScale) / 100.0f;
        const float yScale = std::fabs(frame.yScale) / 100.0f;
        if (xScale <= 0.0f || yScale <= 0.0f)
            continue;
        // The pivot is scaled along with the picture so that it stays on the frame's position.
        // With x 0, pivot 16, crop width 32 and scale 50, the left edge is -8 and the width 16, so
        // the layer spans -8 to 8.
        shown.push_back(Placed{sheet, frame, frame.x - frame.xPivot * xScale, frame.y - frame.yPivot * yScale,
                               frame.crop.width * xScale, frame.crop.height * yScale});
    }
    return shown;
}

// A tint of 255 leaves the value as it is, and 0 clears it. Larger tints brighten: 200 at a tint
// of 510 gives 400, which is held at 255. The clamp must come before the cast, because converting
// an out-of-range float to a byte is undefined.
uint8_t Tinted(uint8_t value, float tint)
{
    return static_cast<uint8_t>(std::clamp(value * tint / 255.0f, 0.0f, 255.0f));
}

// Walks the target pixels and looks back into the crop for each, so an enlarged layer has no gaps.
// Texels are blended rather than copied, so layers painted earlier show through the clear parts.
void DrawPlaced(Canvas& pose, const Placed& placed, float originX, float originY)
{
    const Cell& crop = placed.frame.crop;
    const float* tint = placed.frame.tint;
    // Floor, unlike a plain cast, also rounds negative values down: -8.5 becomes -9, not -8.
    const int left = static_cast<int>(std::floor(placed.left - originX));
    const int top = static_cast<int>(std::floor(placed.top - originY));
    const int width = static_cast<int>(std::ceil(placed.width));
    const int height = static_cast<int>(std::ceil(placed.height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Nearest texel: a crop 10 wide drawn 15 wide reads column 9 for x = 14, as 14 * 10 /
            // 15 is 9.33. The min stops float rounding from reaching one column past the crop,
            // into whatever lies beside it on the sheet.
            const int sx = crop.x + std::min(crop.width - 1, static_cast<int>(x * crop.width / placed.width));
            const int sy = crop.y + std::min(crop.height - 1, static_cast<int>(y * crop.height / placed.height));
            const Rgba p = placed.sheet->Image().Get(sx, sy);
            pose.Blend(left + x, top + y,
                       Rgba{Tinted(p.r, tint[0]), Tinted(p.g, tint[1]), Tinted(p.b, tint[2]), Tinted(p.a, tint[3])});
        }
}

// Box-filtered resize, so a large monster keeps its shape and a small one its hard pixels.
Canvas Resized(const Canvas& source, int width, int height)
{
    Canvas target(width, height);
    // Source pixels per target pixel: above 1 when shrinking, below 1 when growing. Both target
    // sizes must be at least 1, which Framed ensures.
    const float stepX = static_cast<float>(source.Width()) / width;
    const float stepY = static_cast<float>(source.Height()) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int x0 = static_cast<int>(x * stepX);
            const int y0 = static_cast<int>(y * stepY);
            // Each target pixel covers at least one source pixel. Shrinking 56 to 28 gives a step
            // of 2, so x = 3 averages columns 6 and 7. Growing 10 to 20 gives 0.5, where x = 4
            // would run from 2 to 2; the max makes it 2 to 3, a plain copy of column 2.
            const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * stepX));
            const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * stepY));
            float sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                {
                    const Rgba p = source.Get(sx, sy);
                    // Colour is weighted by alpha so that the hidden colour of clear pixels does
                    // not bleed into the edges.
                    sum[0] += p.r * p.a;
                    sum[1] += p.g * p.a;
                    sum[2] += p.b * p.a;
                    sum[3] += p.a;
                }
            // A fully clear box is skipped, which also avoids dividing by zero below.
            if (sum[3] <= 0.0f)
                continue;
            // Colour is divided by the summed alpha, but alpha by the number of pixels. One opaque
            // pixel of red 200 among three clear ones keeps red 200 and gets alpha 63, so edges
            // soften without darkening.
            const float count = static_cast<float>((x1 - x0) * (y1 - y0));
            target.Blend(x, y, Rgba{static_cast<uint8_t>(sum[0] / sum[3]), static_cast<uint8_t>(sum[1] / sum[3]),
                                    static_cast<uint8_t>(sum[2] / sum[3]), static_cast<uint8_t>(sum[3] / count)});
        }
    return target;
}

// The smallest rectangle holding every pixel that shows.
bool OpaqueBounds(const Canvas& canvas, int& left, int& top, int& right, int& bottom)
{
    // The bounds start inside out, so the first showing pixel sets all four. If there is none,
    // right stays at -1, below left, and the result is false with the outputs unusable. On success
    // right and bottom are inclusive, so a width is right - left + 1.
    left = canvas.Width();
    top = canvas.Height();
    right = -1;
    bottom = -1;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Get(x, y).a > 0)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right >= left;
}

// The rectangle is read as given, with no check against the source; Framed passes one that
// OpaqueBounds found.
Canvas Cropped(const Canvas& source, int left, int top, int width, int height)
{
    Canvas cropped(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cropped.Blend(x, y, source.Get(left + x, top + y));
    return cropped;
}

// Enough mostly opaque texels to be seen as a body, not a shadow or a thread, and close
// together: a body falling in from far above would shrink to a speck beside its shadow.
bool Visible(const Canvas& pose)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    // Faint pixels count towards the span, since OpaqueBounds takes any alpha above zero, so a
    // far-off shadow can fail a pose.
    if (!OpaqueBounds(pose, left, top, right, bottom) || right - left >= kMaxSeenSpan || bottom - top >= kMaxSeenSpan)
        return false;
    int opaque = 0;
    // Here a pixel needs an alpha of at least 128, so a faint shadow adds nothing however large it
    // is.
    for (int y = 0; y < pose.Height(); ++y)
        for (int x = 0; x < pose.Width(); ++x)
            opaque += pose.Get(x, y).a >= kMostlyOpaque ? 1 : 0;
    return opaque >= kMinSeenTexels;
}

} // namespace

// Position in this list is the portrait number: the first path is 153, the second 154. Inserting,
// removing or moving an entry renumbers those after it and breaks the records that name them, so
// new paths belong at the end. The list is built on the first call and lives until the program
// ends, so the reference can be kept.
const std::vector<std::string>& Looks()
{
    static const std::vector<std::string> kLooks = {
    "gfx/monsters/wanderer.anm2",
    "gfx/npcs/stallkeeper.anm2",
    "gfx/grid/fireplace.anm2",
    "gfx/monsters/barrel.anm2",
    "gfx/monsters/headwalker.anm2",
    "gfx/monsters/spitter.anm2",
    "gfx/monsters/driftfly.anm2",
    "gfx/monsters/spittinggnat.anm2",
    "gfx/monsters/ringhopper.anm2",
    "gfx/monsters/fleeingburster.anm2",
    "gfx/monsters/guardfly.anm2",
    "gfx/monsters/releaser.anm2",
    "gfx/monsters/regrower.anm2",
    "gfx/monsters/bouncingburster.anm2",
    "gfx/monsters/driftingshooter.anm2",
    "gfx/monsters/hidingshooter.anm2",
    "gfx/monsters/regrowinganchor.anm2",
    "gfx/monsters/linecharger.anm2",
    "gfx/monsters/lungingbody.anm2",
    "gfx/monsters/lunginghead.anm2",
    "gfx/monsters/neckpiece.anm2",
    "gfx/monsters/wallroller.anm2",
    "gfx/monsters/shieldedcharger.anm2",
    "gfx/monsters/spittingfly.anm2",
    "gfx/monsters/sadhopper.anm2",
    "gfx/monsters/fatfly.anm2",
    "gfx/monsters/orbitingfly.anm2",
    "gfx/monsters/sweepingturret.anm2",
    "gfx/monsters/eyedblock.anm2",
    "gfx/monsters/shootinghead.anm2",
    "gfx/monsters/laserhead.anm2",
    "gfx/monsters/suctionhead.anm2",
    "gfx/monsters/turningeye.anm2",
    "gfx/monsters/turningeyeball.anm2",
    "gfx/monsters/attackwalker.anm2",
    "gfx/monsters/slantfly.anm2",
    "gfx/monsters/spikedroller.anm2",
    "gfx/bosses/angel/floater.anm2",
    "gfx/bosses/angel/warden.anm2",
    "gfx/monsters/pantingwalker.anm2",
    "gfx/bosses/splittermedium.anm2",
    "gfx/bosses/splittersmall.anm2",
    "gfx/monsters/cellhopper.anm2",
    "gfx/monsters/leapinghopper.anm2",
    "gfx/monsters/glowinghopper.anm2",
    "gfx/monsters/shootinghopper.anm2",
    "gfx/monsters/shadehopper.anm2",
    "gfx/monsters/bursthopper.anm2",
    "gfx/monsters/shrinkingbouncer.anm2",
    "gfx/monsters/volleyfloater.anm2",
    "gfx/monsters/beamfloater.anm2",
    "gfx/monsters/homingfloater.anm2",
    "gfx/monsters/splittingwanderer.anm2",
    "gfx/monsters/tailedwanderer.anm2",
    "gfx/monsters/slidingspitter.anm2",
    "gfx/monsters/darksplittingwanderer.anm2",
    "gfx/monsters/swinganchor.anm2",
    "gfx/monsters/hoverdasher.anm2",
    "gfx/monsters/hoverdasherlarge.anm2",
    "gfx/monsters/puffwalker.anm2",
    "gfx/monsters/woundedwalker.anm2",
    "gfx/monsters/axisspitter.anm2",
    "gfx/monsters/axistriplespitter.anm2",
    "gfx/monsters/ringfly.anm2",
    "gfx/monsters/homingfly.anm2",
    "gfx/monsters/swarmfly.anm2",
    "gfx/monsters/weavingshooter.anm2",
    "gfx/monsters/layeredblob.anm2",
    "gfx/monsters/smallblob.anm2",
    "gfx/monsters/worm.anm2",
    "gfx/monsters/chargingworm.anm2",
    "gfx/monsters/shootingworm.anm2",
    "gfx/monsters/fastworm.anm2",
    "gfx/monsters/trailworm.anm2",
    "gfx/monsters/twowayworm.anm2",
    "gfx/monsters/wrappingcharger.anm2",
    "gfx/monsters/returningcharger.anm2",
    "gfx/monsters/axislaser.anm2",
    "gfx/monsters/axislaserdouble.anm2",
    "gfx/monsters/boomerangthrower.anm2",
    "gfx/monsters/axislasercross.anm2",
    "gfx/monsters/thrownboomerang.anm2",
    "gfx/monsters/bellylaser.anm2",
    "gfx/monsters/bellylaserdouble.anm2",
    "gfx/monsters/mirrorwalker.anm2",
    "gfx/monsters/mirrorwalkerfan.anm2",
    "gfx/monsters/spikeblock.anm2",
    "gfx/monsters/spikeblockhoming.anm2",
    "gfx/monsters/spider.anm2",
    "gfx/monsters/bigspider.anm2",
    "gfx/monsters/jumpingspider.anm2",
    "gfx/monsters/explodingjumper.anm2",
    "gfx/monsters/lobbingchaser.anm2",
    "gfx/monsters/lobbingwanderer.anm2",
    "gfx/monsters/burrowingwalker.anm2",
    "gfx/monsters/leapingburrower.anm2",
    "gfx/monsters/spittingburrower.anm2",
    "gfx/monsters/teleportingchaser.anm2",
    "gfx/monsters/dodgingteleporter.anm2",
    "gfx/monsters/burrowingshooter.anm2",
    "gfx/monsters/burrowingcrossshooter.anm2",
    "gfx/monsters/burrowinglobber.anm2",
    "gfx/monsters/burrowingflycaller.anm2",
    "gfx/monsters/wallcrawler.anm2",
    "gfx/monsters/wallcrawlerlaser.anm2",
    "gfx/monsters/wallpatroller.anm2",
    "gfx/monsters/wallburner.anm2",
    "gfx/monsters/tetheredwalker.anm2",
    "gfx/monsters/tetheredcord.anm2",
    "gfx/monsters/faintwalker.anm2",
    "gfx/monsters/faintcord.anm2",
    "gfx/monsters/pitlurker.anm2",
    "gfx/monsters/pitlurkersegment.anm2",
    "gfx/monsters/egglayer.anm2",
    "gfx/monsters/anchorlayer.anm2",
    "gfx/monsters/arclobber.anm2",
    "gfx/monsters/leapingwalker.anm2",
    "gfx/monsters/buriedsprayer.anm2",
    "gfx/monsters/ceilingdropper.anm2",
    "gfx/monsters/bigceilingdropper.anm2",
    "gfx/monsters/dartingblob.anm2",
    "gfx/monsters/orangeblob.anm2",
    "gfx/monsters/slidingblob.anm2",
    "gfx/monsters/darkslidingblob.anm2",
    "gfx/monsters/cordedbody.anm2",
    "gfx/monsters/cordedhead.anm2",
    "gfx/monsters/cordedcord.anm2",
    "gfx/monsters/popupsprayer.anm2",
    "gfx/monsters/popuplaser.anm2",
    "gfx/monsters/monsterspawner.anm2",
    "gfx/monsters/markteleporter.anm2",
    "gfx/monsters/creepspreader.anm2",
    "gfx/grid/grid_poop.anm2",
    "gfx/monsters/slotprizetoken.anm2",
    "gfx/monsters/slotprizekey.anm2",
    "gfx/monsters/slotprizebomb.anm2",
    "gfx/monsters/slotprizeheart.anm2",
    "gfx/monsters/wallturret.anm2",
    "gfx/monsters/turretwalker.anm2",
    "gfx/bosses/slotmachineboss.anm2",
    "gfx/bosses/slotmachinecore.anm2",
    "gfx/monsters/shelledheadshooter.anm2",
    "gfx/monsters/fanheadshooter.anm2",
    "gfx/monsters/bouncingdrifter.anm2",
    "gfx/monsters/burstingdrifter.anm2",
    "gfx/monsters/diagonaldodger.anm2",
    "gfx/monsters/coughingbouncer.anm2",
    "gfx/monsters/guardedshooter.anm2",
    "gfx/monsters/bleedingsprayer.anm2",
    "gfx/monsters/axishopper.anm2",
    "gfx/monsters/spatchaser.anm2",
    "gfx/bosses/slowingminion.anm2",
    "gfx/bosses/heartveins.anm2",
    "gfx/bosses/neckedbrutehead.anm2",
    "gfx/bosses/springbrutehead.anm2",
    "gfx/bosses/fastbrutehead.anm2",
    "gfx/bosses/bruteneck.anm2",
    "gfx/monsters/roamingheart.anm2",
    "gfx/monsters/heartbody.anm2",
    "gfx/bosses/changelingstomper.anm2",
    "gfx/bosses/splitleaperhalf.anm2",
    "gfx/bosses/splitleaperquarter.anm2",
    "gfx/bosses/splitjumperpiece.anm2",
    "gfx/bosses/peelingguard.anm2",
    "gfx/bosses/swarmsplitter.anm2",
    "gfx/bosses/pulsemine.anm2",
    "gfx/bosses/swallowinghole.anm2",
    "gfx/bosses/wallfacehand.anm2",
    "gfx/bosses/orbiter.anm2",
    "gfx/bosses/revivalpillar.anm2",
    "gfx/bosses/thrownhead.anm2",
    "gfx/bosses/holedweller.anm2",
    "gfx/bosses/wallmawhand.anm2",
    "gfx/monsters/weavingfly.anm2",
    "gfx/monsters/walkinghead.anm2",
    "gfx/monsters/anchoredblob.anm2",
    };
    return kLooks;
}

Canvas FirstPose(const ActorSpec& actor, const AnimationSpec* animation)
{
    const std::vector<Placed> shown = animation != nullptr ? ShownLayers(actor, *animation) : std::vector<Placed>();
    // A null animation or one with nothing to show gives a single pixel. That is below the 24
    // Visible asks for, so Draw moves on to another animation.
    if (shown.empty())
        return Canvas(1, 1);
    // Right and bottom may start at the first layer's left and top because the loop visits that
    // layer too and widens them.
    float left = shown.front().left, top = shown.front().top;
    float right = left, bottom = top;
    for (const Placed& placed : shown)
    {
        left = std::min(left, placed.left);
        top = std::min(top, placed.top);
        right = std::max(right, placed.left + placed.width);
        bottom = std::max(bottom, placed.top + placed.height);
    }
    // The size is measured from the floored origin that DrawPlaced is given below. With left -8.5
    // and right 8.2 the origin is -9 and the width 18; measuring from -8.5 would give 17 and lose
    // the last column.
    const int width = std::clamp(static_cast<int>(std::ceil(right - std::floor(left))), 1, kMaxPoseSize);
    const int height = std::clamp(static_cast<int>(std::ceil(bottom - std::floor(top))), 1, kMaxPoseSize);
    Canvas pose(width, height);
    for (const Placed& placed : shown)
        DrawPlaced(pose, placed, std::floor(left), std::floor(top));
    return pose;
}

Canvas Framed(const Canvas& pose)
{
    Canvas canvas(kFrameSize, kFrameSize);
    // The fill is inset by one pixel, leaving the outer ring free of paper. A pose with no showing
    // pixels still yields this framed sheet, without a body.
    canvas.FillRect(1, 1, kFrameSize - 2, kFrameSize - 2, Shade(MenuArt::kPaper, 0.92f));
    int left = 0, top = 0, right = 0, bottom = 0;
    if (OpaqueBounds(pose, left, top, right, bottom))
    {
        // Cropping first makes the scale and the centring depend on what shows, not on the empty
        // margins of the pose.
        const Canvas body = Cropped(pose, left, top, right - left + 1, bottom - top + 1);
        // Small monsters grow by whole steps so their pixels stay square; large ones shrink to fit.
        float scale = std::min(static_cast<float>(kInnerSize) / body.Width(), static_cast<float>(kInnerSize) / body.Height());
        // A 10 x 8 body could grow 2.8 times, is held to 2 and becomes 20 x 16. A 56 x 40 body
        // gets 0.5 and becomes 28 x 20.
        if (scale >= 1.0f)
            scale = std::floor(scale);
        // Thin bodies need the lower limit: 100 x 2 scales by 0.28, and the height of 0.56 would
        // be cut to zero, which Resized would divide by.
        const int width = std::max(1, static_cast<int>(body.Width() * scale));
        const int height = std::max(1, static_cast<int>(body.Height() * scale));
        Resized(body, width, height).BlendInto(canvas, (kFrameSize - width) / 2, (kFrameSize - height) / 2);
    }
    canvas.Outline(MenuArt::kInk);
    return canvas;
}

std::optional<Canvas> Draw(const ContentSet& content, const std::string& path)
{
    const ActorSpec* actor = content.FindActor(path);
    if (actor == nullptr)
    {
        // A missing actor is reported and gives no portrait, so the caller has to handle an empty
        // result.
        std::fprintf(stderr, "spritegen: no sprite at %s for its portrait\n", path.c_str());
        return std::nullopt;
    }
    // If the default pose is visible, the loop below does nothing. Otherwise it goes through the
    // animations in their stored order and stops at the first that passes.
    Canvas pose = FirstPose(*actor, DefaultAnimation(*actor));
    // A monster hidden at rest (under ground, behind a wall) shows the first pose that is seen.
    for (size_t i = 0; i < actor->animations.size() && !Visible(pose); ++i)
        pose = FirstPose(*actor, &actor->animations[i]);
    // When no animation passes, the pose framed here is that of the last one tried, not the
    // default.
    return Framed(pose);
}

} // namespace MonsterPortraits
