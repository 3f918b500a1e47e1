/*
 * Fills in and draws the page shown when a run is lost, and turns its input into a restart or a
 * return to the menus. Show loads the sprites and the font and then calls SetUpPage, which sets
 * the page's layers once from the first player's last damage, the stage and the seed. After that
 * Render draws the page from those layers and adds the item icons, the seed and the key hints on
 * each call. Update only moves the two widgets and the lost controller notice. The player, the
 * item data and the fade are all reached through g_RunOverlayHost, which may be null.
 */
#include "ui/DeathScreen.h"

#include <iterator>
#include <string>

#include "Graphics/DisplayValues.h"
#include "Graphics/ShapeRenderer.h"
#include "Input/Manager.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "entity/EntityConfig.h"
#include "items/ItemConfig.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "items/ItemHistory.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/RunOverlayHost.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

constexpr const char* kSpritePath = "gfx/ui/Death Screen.anm2";
constexpr const char* kWidgetPath = "gfx/ui/BackSelectWidget.anm2";
constexpr const char* kFontPath = "font/KettlebyFont12.fnt";
constexpr const char* kPopupPath = "gfx/ui/GenericPopup.anm2";
constexpr const char* kControllerLostPath = "gfx/ui/Popup_ControllerConnectionLost.png";
constexpr int kPopupPictureLayer = 2;
// The popup's size, used to centre it: on a 480 by 270 screen it is drawn at 0, 0.
constexpr float kPopupWidth = 480.0f;
constexpr float kPopupHeight = 270.0f;
// These ids must match the layers in the sheet at kSpritePath. The boss and monster portraits have
// a layer each, and SetUpPage shows just one of them.
constexpr int kPaperLayer = 1;
constexpr int kFloorLayer = 2;
constexpr int kLayerBossPortrait = 3;
constexpr int kCharacterLayer = 4;
constexpr int kLayerMonsterPortrait = 5;
constexpr int kIconLayer = 6;
constexpr int kPaperVariants = 12;
// Base characters; a mod's own character has its portrait drawn by the mods.
constexpr int32_t kBuiltInCharacters = 18;
// An entity type drawn on the monster layer even as a boss.
constexpr int32_t kNeverBossPortrait = 237;
constexpr float kFadeStep = 0.08f;
// Room for eight icons set 16 apart.
constexpr float kRowWidth = 128.0f;
const Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);

// Portraits of a death without a configured killer, first match wins.
struct CauseRule
{
    int32_t Flag;
    int Portrait;
};
constexpr int kBombPortrait = 65;
// The order matters when several flags are set: 0x84 holds both 0x80 and 0x4 and gives portrait
// 66, not 65, because 0x80 is listed first.
constexpr CauseRule kCauseRules[] = {
    {0x80, 66}, {0x10000, 117}, {0x200, 67}, {0x1000, 113}, {0x2, 68},
    {0x400, 110}, {0x4, 65}, {0x20000, 112}, {0x40000, 114},
};

// Two characters share the icons of others, so the icons after them move down.
constexpr int kCharacterIcons[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 3, 12, 13, 14, 15, 15};
// The table ends at icon 15 for type 17, so taking 2 off lets type 18 carry on with icon 16.
constexpr int32_t kSharedCharacterIcons = 2;
// Indexed by stage. Entry 0 is only a filler, as FloorIcon turns away stages below 1.
constexpr int kFloorIcons[] = {-1, 0, 0, 1, 1, 2, 2, 3, 3, 5, 4, 4, 6};

// Null without a host as well as without a player, so callers need just one test before they read
// the player.
Entity_Player* FirstPlayer()
{
    return g_RunOverlayHost != nullptr ? g_RunOverlayHost->FirstPlayer() : nullptr;
}

// A negative frame changes only the visibility and leaves the frame as it is. A layer the sprite
// does not have is skipped.
void SetLayer(ANM2& sprite, int layer, bool visible, int frame = -1)
{
    AnmLayerState* state = sprite.GetLayer(layer);
    if (state == nullptr)
        return;
    state->Visible = visible;
    if (frame >= 0)
        sprite.SetLayerFrame(layer, frame);
}

} // namespace

// The table covers stages 1 to 12: stage 9 gives icon 5, stages 10 and 11 give 4, and stage 13 is
// past the end and gives -1.
int DeathScreen::FloorIcon(int32_t stage)
{
    return stage >= 1 && stage < static_cast<int32_t>(std::size(kFloorIcons)) ? kFloorIcons[stage] : -1;
}

int DeathScreen::CharacterIcon(int32_t playerType)
{
    // Types past the table are worked out by the offset instead, so more characters need no new
    // entries as long as their icons follow in order.
    if (playerType >= 0 && playerType < static_cast<int32_t>(std::size(kCharacterIcons)))
        return kCharacterIcons[playerType];
    return playerType - kSharedCharacterIcons;
}

// Tries the killer's own record, then the record of what spawned it, and last the damage itself.
// What none of them settles keeps kNoPortrait.
DeathScreen::Portrait DeathScreen::ChoosePortrait(const EntityConfig& config, const Killer& killer)
{
    Portrait result;
    const EntityConfig::Entity* record =
        killer.Type != 0 ? config.GetEntity(killer.Type, killer.Variant, 0) : nullptr;
    int portrait = record != nullptr ? record->Portrait : -1;
    // The spawner is asked only when the killer has no portrait of its own, for instance a shot
    // whose shooter has one. The record is replaced too, so the boss test below is then about the
    // spawner.
    if (portrait == -1 && killer.SpawnerType != 0)
    {
        record = config.GetEntity(killer.SpawnerType, killer.SpawnerVariant, 0);
        portrait = record != nullptr ? record->Portrait : -1;
    }
    // The cause of damage counts only when there was no spawner: a spawner without a portrait ends
    // at kNoPortrait even if a flag would match. A bomb is told by its type, before the flags.
    if (portrait == -1 && killer.SpawnerType == 0)
    {
        if (killer.Type == EntBomb)
            portrait = kBombPortrait;
        else
            for (const CauseRule& rule : kCauseRules)
                if ((killer.Flags & rule.Flag) != 0)
                {
                    portrait = rule.Portrait;
                    break;
                }
    }
    result.Frame = portrait != -1 ? portrait : kNoPortrait;
    // Taken from the last record looked up, so it can be true even when the portrait came from a
    // damage flag. Without a record the monster layer is used.
    result.Boss = record != nullptr && record->Boss && record->Type != kNeverBossPortrait;
    return result;
}

DeathScreen::DeathScreen() : Font(std::make_unique<ZIRK::Graphics::Font>()) {}

// The sprites free their frames and the font its pages as they go.
DeathScreen::~DeathScreen() = default;

void DeathScreen::Show()
{
    State = kStateShown;
    if (g_RunOverlayHost != nullptr)
        g_RunOverlayHost->StopLoopingSounds();
    if (ExitWidget.Load(kWidgetPath))
        ExitWidget.Play("Exit", true);
    if (RestartWidget.Load(kWidgetPath))
        RestartWidget.Play("Restart", true);
    Font->Load(ResourcePaths::Resolve(kFontPath).c_str());
    LoadControllerPopup();
    if (Sprite.Load(kSpritePath))
    {
        // The page is a still picture: it is held on frame 0, and Update never advances this
        // sprite.
        Sprite.SetAnimation("Diary");
        Sprite.SetFrame(0.0f);
        Sprite.Stop();
    }
    // Comes last because it sets layers on the sheet that was just loaded.
    SetUpPage();
}

void DeathScreen::SetUpPage()
{
    const Entity_Player* player = FirstPlayer();
    const EntityConfig* entities = g_RunOverlayHost != nullptr ? g_RunOverlayHost->Entities() : nullptr;
    // Without a player or a host the layers keep what the loaded sheet gave them.
    if (player == nullptr || g_RunOverlayHost == nullptr)
        return;
    Killer killer;
    killer.Type = player->LastDamageSource.Type;
    killer.Variant = player->LastDamageSource.Variant;
    killer.SpawnerType = player->LastDamageSource.SpawnerType;
    killer.SpawnerVariant = player->LastDamageSource.SpawnerVariant;
    killer.Flags = player->LastDamageFlags;
    Log(LOG_INFO, "Game Over. Killed by (%d.%d) spawned by (%d.%d) damage flags (%d)\n", killer.Type, killer.Variant,
        killer.SpawnerType, killer.SpawnerVariant, killer.Flags);
    // Without the entity data the default portrait is used, on the monster layer.
    const Portrait portrait = entities != nullptr ? ChoosePortrait(*entities, killer) : Portrait();
    const uint32_t seed = g_RunOverlayHost->StartSeed();
    if (seed == 0)
        Log(LOG_ASSERT, "Error: Game Start Seed was not set.\n");
    const int floor = FloorIcon(g_RunOverlayHost->Stage());
    // The paper depends only on the seed, so the same seed gives the same page: 100 % 12 is 4.
    SetLayer(Sprite, kPaperLayer, true, static_cast<int>(seed % kPaperVariants));
    // A stage without an icon gives -1, which hides the layer and leaves its frame alone.
    SetLayer(Sprite, kFloorLayer, floor >= 0, floor);
    // Both layers get the same frame and opposite visibility, so exactly one portrait shows.
    SetLayer(Sprite, kLayerBossPortrait, portrait.Boss, portrait.Frame);
    SetLayer(Sprite, kLayerMonsterPortrait, !portrait.Boss, portrait.Frame);
    SetLayer(Sprite, kCharacterLayer, true, CharacterIcon(player->PlayerType));
    MenuDrawLog::Write("death page floor %d portrait %d %s character %d paper %u", floor, portrait.Frame,
                       portrait.Boss ? "boss" : "monster", CharacterIcon(player->PlayerType), seed % kPaperVariants);
}

// Listens only to the first player's device, or to the keyboard when there is no player. Confirm
// is tested first and wins if both are pressed in one frame.
void DeathScreen::HandleInput()
{
    const Entity_Player* player = FirstPlayer();
    const int device = player != nullptr ? player->ControllerIndex : MenuInput::kKeyboard;
    int32_t way = 0;
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM, device))
        way = RunOverlayHost::kRestart;
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK, device))
        way = RunOverlayHost::kLeaveToMenus;
    else
        return;
    if (g_RunOverlayHost == nullptr)
        return;
    g_RunOverlayHost->AnyControllerConnected();
    // The choice is handed to the host together with the fade; this screen does not change its own
    // State here.
    g_RunOverlayHost->Fadeout(kFadeStep, way);
}

void DeathScreen::LoadControllerPopup()
{
    // Each Show starts without the notice, even if it was up when the screen was last used.
    ControllerPopupShown = false;
    if (!ControllerPopup.Load(kPopupPath))
        return;
    if (ControllerPopup.GetLayer(kPopupPictureLayer) == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", ControllerPopup.GetFilename().c_str(), kPopupPictureLayer);
    }
    else
    {
        // The popup sheet is a general one, so its picture layer is given the lost controller
        // image, and the graphics are loaded after the swap.
        ControllerPopup.ReplaceSpritesheet(kPopupPictureLayer, kControllerLostPath);
        ControllerPopup.LoadGraphics();
        SetLayer(ControllerPopup, kPopupPictureLayer, true);
    }
    ControllerPopup.Play("Idle", true);
}

void DeathScreen::Update()
{
    if (ExitWidget.Loaded)
        ExitWidget.Update();
    if (RestartWidget.Loaded)
        RestartWidget.Update();
    // Runs before the popup is advanced, so an animation started here is moved on in the same
    // frame.
    UpdateControllerPopup();
    if (ControllerPopup.Loaded)
        ControllerPopup.Update();
}

// The first player's device is gone: the notice stays until a device that no player uses shows
// input, which becomes the first player's.
void DeathScreen::UpdateControllerPopup()
{
    if (ControllerPopupShown)
    {
        // The notice goes from "Appear" to "Idle" to "Dissapear", and the flag stays set through
        // all three. The names must be spelled as in the animation file.
        if (ControllerPopup.IsFinished("Appear"))
            ControllerPopup.Play("Idle", true);
        // A device is accepted only in "Idle", so input made while the notice is still coming in
        // does not count.
        if (ControllerPopup.IsPlaying("Idle"))
            TakeOverDevice();
        // With the flag cleared, the next Update checks the device again and can raise the notice
        // anew.
        if (ControllerPopup.IsFinished("Dissapear"))
            ControllerPopupShown = false;
        return;
    }
    const Entity_Player* player = FirstPlayer();
    if (player == nullptr || ZIRK::Input::g_InputManager.DeviceExists(player->ControllerIndex))
        return;
    ControllerPopupShown = true;
    ControllerPopup.Play("Appear", true);
}

void DeathScreen::TakeOverDevice()
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr)
        return;
    const int id = FindDeviceToTakeOver(player->ControllerIndex);
    // A negative id means that no device qualifies yet; the notice stays in "Idle" and the search
    // is repeated next frame.
    if (id < 0)
        return;
    Log(LOG_INFO, "Death screen: device %d takes over the first player's controls\n", id);
    // HandleInput, Render and the key hints read this index on each call, so they follow the new
    // device at once.
    player->ControllerIndex = id;
    ControllerPopup.Play("Dissapear", true);
}

void DeathScreen::Render()
{
    if (State == kStateHidden)
        return;
    const float width = ZIRK::Graphics::ScreenWidth;
    const float height = ZIRK::Graphics::ScreenHeight;
    // About half opaque, so the run stays visible in the dark behind the page.
    const Color shade(0.0f, 0.0f, 0.0f, 0.502f);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(ZIRK::Graphics::Quad(0.0f, 0.0f, width, height), shade, shade, shade,
                                               shade);
    // The origin shared by the sheet, the mods' portrait and the icons; on a 480 by 270 screen it
    // is 256, 151.
    const Vector2 corner(width / 2.0f + 16.0f, height / 2.0f + 16.0f);
    const Entity_Player* player = FirstPlayer();
    // The icon layer is hidden while the whole sheet is drawn, or it would show one extra icon
    // with the frame left from the last item. RenderIcons then draws this layer by itself, once
    // per item.
    SetLayer(Sprite, kIconLayer, false);
    // SetUpPage made the character layer visible, so for a mod's character it is hidden here,
    // before the sheet is drawn.
    if (player != nullptr && player->PlayerType >= kBuiltInCharacters)
        SetLayer(Sprite, kCharacterLayer, false);
    if (Sprite.Loaded)
        Sprite.Render(corner);
    MenuDrawLog::Write("death sheet at %.0f %.0f", corner.X, corner.Y);
    // Drawn after the sheet so that the portrait lies on top of the paper.
    if (player != nullptr && player->PlayerType >= kBuiltInCharacters)
        g_ModManager.RenderDeathPortrait(player->PlayerType, corner);
    SetLayer(Sprite, kIconLayer, true);
    RenderIcons(corner);
    RenderSeed();
    if (ExitWidget.Loaded)
        ExitWidget.Render(Vector2(10.0f, height - 55.0f));
    if (RestartWidget.Loaded)
        RestartWidget.Render(Vector2(width - 80.0f, height - 75.0f));
    MenuDrawLog::Write("death exit at %.0f %.0f restart at %.0f %.0f", 10.0f, height - 55.0f, width - 80.0f,
                       height - 75.0f);
    // The device itself decides whether the notice is drawn, not ControllerPopupShown. The hints
    // are skipped with it, since they would name buttons of a missing device.
    if (player != nullptr && !ZIRK::Input::g_InputManager.DeviceExists(player->ControllerIndex))
    {
        MenuDrawLog::Write("death controller lost");
        if (ControllerPopup.Loaded)
            ControllerPopup.Render(Vector2((width - kPopupWidth) / 2.0f, (height - kPopupHeight) / 2.0f));
        return;
    }
    RenderKeyHints();
}

// Draws the collectibles in the order of the history, at most kMaxIcons of them. Entries that are
// skipped do not use up a place.
void DeathScreen::RenderIcons(const Vector2& corner)
{
    const ItemHistory* history = g_RunOverlayHost != nullptr ? g_RunOverlayHost->History() : nullptr;
    const ItemConfig* items = g_RunOverlayHost != nullptr ? g_RunOverlayHost->Items() : nullptr;
    if (history == nullptr || items == nullptr)
        return;
    const Entity_Player* player = FirstPlayer();
    const int32_t active = player != nullptr ? player->GetActiveItem(0) : 0;
    float a = 0.0f;
    float b = 0.0f;
    int drawn = 0;
    for (const ItemHistoryEntry& entry : history->GetEntries())
    {
        if (drawn >= kMaxIcons)
            break;
        const ItemConfig::Item* item = items->GetCollectible(entry.ItemID);
        // Of the active items only the one now in slot 0 is drawn; those the player has since
        // swapped away are left out.
        if (item == nullptr || (item->Type == ItemConfig::ITEM_ACTIVE && entry.ItemID != active))
            continue;
        // Item ids start at 1 and frames at 0, so item 1 uses frame 0.
        Sprite.SetLayerFrame(kIconLayer, entry.ItemID - 1);
        Sprite.RenderLayer(kIconLayer, corner + Vector2(a, b));
        MenuDrawLog::Write("death item %d at %.1f %.1f", entry.ItemID, corner.X + a, corner.Y + b);
        ++drawn;
        a += 16.0f;
        b += 2.5f;
        // Each row slopes down by 2.5 per icon. After the eighth icon a is 128 and b is 20, which
        // become -4 and 16, the start of the second row. That row ends at the limit of 16 icons,
        // with a at 124, so there is no third.
        if (a >= kRowWidth)
        {
            a -= 132.0f;
            b -= 4.0f;
        }
    }
}

void DeathScreen::RenderSeed()
{
    const AnmFrame* null = Sprite.GetCurrentNullFrame("SeedPos");
    if (null == nullptr || g_RunOverlayHost == nullptr || Font == nullptr || !Font->IsLoaded())
        return;
    // The seed text is split around its fifth character, which is dropped: "ABCD EFGH" gives
    // "ABCD" and "EFGH". The size test keeps substr from throwing on a text shorter than 5 and
    // leaves the second line empty.
    const std::string text = g_RunOverlayHost->StartSeedText();
    const std::string first = text.substr(0, 4);
    const std::string second = text.size() > 5 ? text.substr(5) : std::string();
    // Measured from the middle of the screen plus the null frame, without the 16 that Render adds
    // to its corner.
    const float x = ZIRK::Graphics::ScreenWidth / 2.0f + null->XPosition - 4.0f;
    const float y = ZIRK::Graphics::ScreenHeight / 2.0f + null->YPosition;
    Font->DrawString(first.c_str(), x, y + 2.0f, kInk, 0, false);
    // The second half goes 15 below the first, at the same left edge.
    Font->DrawString(second.c_str(), x, y + 17.0f, kInk, 0, false);
    MenuDrawLog::Write("death seed %s %s", first.c_str(), second.c_str());
    MenuDrawLog::Write("death text '%s' at %.0f %.0f", first.c_str(), x, y + 2.0f);
    MenuDrawLog::Write("death text '%s' at %.0f %.0f", second.c_str(), x, y + 17.0f);
}

void DeathScreen::RenderKeyHints()
{
    const Entity_Player* player = FirstPlayer();
    if (player == nullptr || g_RunOverlayHost == nullptr)
        return;
    const int device = player->ControllerIndex;
    const float width = ZIRK::Graphics::ScreenWidth;
    const float height = ZIRK::Graphics::ScreenHeight;
    // A controller gets button pictures from the host, which need no font here; the keyboard gets
    // the names of its bound keys as text.
    if (device != MenuInput::kKeyboard)
    {
        g_RunOverlayHost->GetButtonGlyph(device, MenuInput::ACTION_BACK, 0, Vector2(40.0f, height - 20.0f));
        g_RunOverlayHost->GetButtonGlyph(device, MenuInput::ACTION_CONFIRM, 0, Vector2(width - 40.0f, height - 20.0f));
        return;
    }
    if (Font == nullptr || !Font->IsLoaded())
        return;
    const char* back = ZIRK::Input::g_InputManager.GetBindingName(MenuInput::ACTION_BACK, 0, device);
    const char* confirm = ZIRK::Input::g_InputManager.GetBindingName(MenuInput::ACTION_CONFIRM, 0, device);
    Font->DrawString(back, 20.0f, height - 28.0f, kInk, 0, false);
    // The confirm text is aligned by its right edge, 15 from the side: on a screen 480 wide, a
    // text of 40 starts at 425. Its width has to be measured because the key name can change with
    // the binding.
    const float confirmWidth = static_cast<float>(Font->GetStringWidth(confirm));
    Font->DrawString(confirm, width - 15.0f - confirmWidth, height - 28.0f, kInk, 0, false);
    MenuDrawLog::Write("death text '%s' at %.0f %.0f", back, 20.0f, height - 28.0f);
    MenuDrawLog::Write("death text '%s' ends at %.0f %.0f", confirm, width - 15.0f, height - 28.0f);
}
