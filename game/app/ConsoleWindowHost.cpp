/*
 * Carries out what the console needs from the rest of the game: options, keys, clipboard, history
 * file, Lua, spawning and drawing. Methods that rely on g_Manager, g_Game or g_LuaEngine look the
 * global up on each call and give a neutral answer (false, 0, empty or no action) while it is
 * null, so they can be called before a run exists. Typed characters travel the other way: after
 * InstallCharacterInput the graphics manager calls OnTypedCharacter, which hands them to the
 * installed console.
 */
#include "app/ConsoleWindowHost.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "Filesys/File.h"
#include "Filesys/SaveDataManager.h"
#include "Graphics/Color.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "Input/Manager.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "console/Console.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "lua/LuaEngine.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "System/Log.h"

extern "C" {
#include <lua.h>
}

namespace {

constexpr const char* kHistoryFile = "cmd_history.txt";
constexpr int32_t kKeyboardDevice = 0;
constexpr int32_t kOpenKey = 96;
constexpr int32_t kHookTriggered = 1;
constexpr int32_t kOpenConsoleAction = 28;
// Above this the file is not the console's own: its first part is read.
constexpr uint32_t kMaxHistoryBytes = 1u << 20;
// Includes the terminator, so at most 1023 characters of a row are drawn.
constexpr size_t kMaxDrawnRow = 1024;
// Both values are the zero-based index passed to ToggleDebugFlag, not the flag number, which is
// one higher.
constexpr int32_t kHighLuckFlag = 8;
constexpr int32_t kHighDamageFlag = 3;

// Not owned: the console stored here must stay alive while typed characters can still arrive.
Console* g_typingConsole = nullptr;

// A plain function has no object of its own, so the console comes from g_typingConsole. Characters
// that arrive without a running game are dropped.
void OnTypedCharacter(unsigned int codepoint)
{
    if (g_typingConsole != nullptr && g_Game != nullptr)
        g_typingConsole->OnCharacter(codepoint);
}

// The cell under a console spawn is marked busy for the path finder.
constexpr int32_t kSpawnPathValue = 900;

// The free pickup spot nearest the room's middle, its cell marked busy.
ZIRK::Math::Vector2 ConsoleSpawnPosition(Room& room)
{
    const ZIRK::Math::Vector2 position = room.FindFreePickupSpawnPosition(room.GetCenterPos(), 0.0f, false);
    const int32_t index = room.GetGridIndex(position);
    if (index >= 0 && index < room.GetGridSize())
        room.SetGridPath(index, kSpawnPathValue);
    return position;
}

std::string LowerCase(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, which bytes above 127 become
    // where char is signed, hence the cast through unsigned char.
    for (char& character : text)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

ZIRK::Graphics::Font* ConsoleFont()
{
    if (g_Manager == nullptr)
        return nullptr;
    // Read on every call, so a change made through SetConsoleFont shows at the next measure or
    // draw. Only 1 selects the small font.
    const bool small = g_Manager->GetOptions().ConsoleFont == 1;
    return &g_Manager->GetFont(small ? Manager::FONT_TERMINUS_SMALL : Manager::FONT_TERMINUS);
}

} // namespace

bool ConsoleWindowHost::AnyModEnabled() const
{
    return g_Manager != nullptr && g_Manager->HasEnabledMods();
}

int32_t ConsoleWindowHost::GetScreenWidth() const
{
    return static_cast<int32_t>(ZIRK::Graphics::ScreenWidth);
}

int32_t ConsoleWindowHost::GetScreenHeight() const
{
    return static_cast<int32_t>(ZIRK::Graphics::ScreenHeight);
}

int32_t ConsoleWindowHost::GetConsoleFont() const
{
    return g_Manager != nullptr ? g_Manager->GetOptions().ConsoleFont : 0;
}

void ConsoleWindowHost::SetConsoleFont(int32_t font)
{
    if (g_Manager != nullptr)
        g_Manager->GetOptions().ConsoleFont = font;
}

bool ConsoleWindowHost::IsFadedDisplayOn() const
{
    return g_Manager != nullptr && g_Manager->GetOptions().FadedConsoleDisplay != 0;
}

bool ConsoleWindowHost::IsHistorySaved() const
{
    return g_Manager != nullptr && g_Manager->GetOptions().SaveCommandHistory != 0;
}

int32_t ConsoleWindowHost::GetCharacterWidth(char character) const
{
    ZIRK::Graphics::Font* font = ConsoleFont();
    return font != nullptr ? font->GetCharacterWidth(character) : 0;
}

bool ConsoleWindowHost::IsKeyHeld(int32_t key) const
{
    return ZIRK::Input::g_InputManager.IsButtonPressed(key, kKeyboardDevice);
}

bool ConsoleWindowHost::IsKeyTriggered(int32_t key) const
{
    return ZIRK::Input::g_InputManager.IsButtonTriggered(key, kKeyboardDevice);
}

void ConsoleWindowHost::ReleaseKey(int32_t key)
{
    ZIRK::Input::g_InputManager.OnKeyEvent(key, 0);
}

bool ConsoleWindowHost::IsOpenRequested()
{
    // A mod's answer wins both ways: false refuses the request even when the key is triggered. The
    // key counts only when no answer comes back.
    const std::optional<bool> modAnswer = LuaCallbacks::PreActionHookB(nullptr, kHookTriggered, kOpenConsoleAction);
    if (modAnswer.has_value())
        return *modAnswer;
    return IsKeyTriggered(kOpenKey);
}

void ConsoleWindowHost::SetGlobalKeysEnabled(bool enabled)
{
    if (g_Manager != nullptr)
        g_Manager->SetGlobalKeysEnabled(enabled);
}

void ConsoleWindowHost::InstallCharacterInput(Console& console)
{
    // Set before the callback is registered, so the first character already finds this console. A
    // second call redirects typing to the newer one.
    g_typingConsole = &console;
    ZIRK::Graphics::g_GraphicsManager.SetCharacterCallback(&OnTypedCharacter);
}

std::string ConsoleWindowHost::GetClipboardText()
{
    return ZIRK::Graphics::g_GraphicsManager.GetClipboardText();
}

void ConsoleWindowHost::SetClipboardText(const std::string& text)
{
    ZIRK::Graphics::g_GraphicsManager.SetClipboardText(text.c_str());
}

bool ConsoleWindowHost::ReadHistoryFile(std::string& text)
{
    if (!ZIRK::Filesys::g_SaveDataManager.IsInitialized())
        return false;
    std::unique_ptr<ZIRK::Filesys::File> file(ZIRK::Filesys::g_SaveDataManager.OpenRead(kHistoryFile));
    if (file == nullptr)
        return false;
    // A 3 MiB file gives its first 1048576 bytes. The second resize cuts the text to what was
    // really read, and an empty file still returns true with empty text.
    const uint32_t size = std::min(file->GetLength(), kMaxHistoryBytes);
    text.resize(size);
    const uint32_t read = size > 0 ? file->Read(text.data(), 1, size) : 0;
    text.resize(read);
    return true;
}

void ConsoleWindowHost::WriteHistoryFile(const std::string& text)
{
    if (!ZIRK::Filesys::g_SaveDataManager.IsInitialized())
        return;
    if (!ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(kHistoryFile, text.data(), static_cast<uint32_t>(text.size())))
        Log(LOG_WARN, "The console history could not be written");
}

void ConsoleWindowHost::DeleteHistoryFile()
{
    if (!ZIRK::Filesys::g_SaveDataManager.IsInitialized())
        return;
    ZIRK::Filesys::g_SaveDataManager.Remove(kHistoryFile);
}

int32_t ConsoleWindowHost::GetFrameCount() const
{
    return g_Game != nullptr ? g_Game->GetFrameCount() : 0;
}

bool ConsoleWindowHost::ToggleDebugFlag(int32_t index)
{
    if (g_Game == nullptr)
        return false;
    // Index 3 toggles flag 4 and refreshes damage, index 8 toggles flag 9 and refreshes luck;
    // other indices leave the players' stats alone. The return value is the new state.
    const int32_t flag = index + 1;
    const bool on = !g_Game->HasDebugFlag(flag);
    g_Game->SetDebugFlag(flag, on);
    const uint32_t cacheFlags = index == kHighLuckFlag ? uint32_t{CacheLuck} : index == kHighDamageFlag ? uint32_t{CacheDamage} : 0u;
    if (cacheFlags == 0)
        return on;
    for (int32_t i = 0; i < g_Game->GetNumPlayers(); ++i)
    {
        Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i));
        if (player == nullptr)
            continue;
        player->AddCacheFlags(cacheFlags);
        player->EvaluateItems();
    }
    return on;
}

std::string ConsoleWindowHost::RunLua(const std::string& code)
{
    return g_LuaEngine != nullptr ? g_LuaEngine->ExecuteString(code.c_str()) : std::string();
}

void ConsoleWindowHost::RunLuaFile(const std::string& path)
{
    if (g_LuaEngine != nullptr)
        g_LuaEngine->RunScript(path.c_str());
}

size_t ConsoleWindowHost::GetLuaMemory() const
{
    lua_State* state = g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
    if (state == nullptr)
        return 0;
    // Lua reports its memory in two parts, whole KiB and the remaining bytes: 300 and 512 give
    // 307712.
    return static_cast<size_t>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024u + static_cast<size_t>(lua_gc(state, LUA_GCCOUNTB, 0));
}

bool ConsoleWindowHost::SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion)
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    if (room == nullptr)
        return false;
    const ZIRK::Math::Vector2 position = ConsoleSpawnPosition(*room);
    // Comes before the type tests, so that they judge the resolved type.
    ResolvePlaceholderEntityType(type, variant);
    if (type == EntPlayer)
    {
        // A co-op baby without a controller, with its skin's bonus as if it had joined.
        Entity_Player* player = g_Game->GetPlayerManager().SpawnCoPlayer(subtype);
        if (player == nullptr)
            return false;
        player->Position = position;
        player->CoOp.ApplyBabyJoinBonus();
        return true;
    }
    if (type == 0)
        return false;
    Entity* entity = g_Game->Spawn(type, variant, position, ZIRK::Math::Vector2(), nullptr, subtype, Random());
    if (entity == nullptr)
        return false;
    // A negative champion means none was asked for; 0 and above go to Morph together with the
    // entity's own type, variant and subtype. The type is read again afterwards for the result.
    if (auto* npc = Entity_NPC::From(entity); npc != nullptr && champion >= 0)
        npc->Morph(npc->Type, npc->Variant, npc->SubType, champion);
    return entity->Type != 0;
}

bool ConsoleWindowHost::SpawnEntityNamed(const std::string& query)
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    if (room == nullptr || g_Manager == nullptr)
        return false;
    for (const auto& [key, record] : g_Manager->GetEntityConfig().GetRecords())
    {
        if (record.Type == EntPickup && record.Variant == PickupCard && record.SubType != 0)
            continue;
        // Only the record name is lowered, so query must already be lower case. The first match in
        // record order wins, and an empty query matches the first record not skipped above.
        if (LowerCase(record.Name).find(query) == std::string::npos)
            continue;
        // Chosen only after a match, because it also marks a cell; a search without a match leaves
        // the grid as it was.
        const ZIRK::Math::Vector2 position = ConsoleSpawnPosition(*room);
        return g_Game->Spawn(record.Type, record.Variant, position, ZIRK::Math::Vector2(), nullptr, record.SubType,
                             Random()) != nullptr;
    }
    return false;
}

void ConsoleWindowHost::FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha)
{
    // 0xFF8000 gives red 1.0, green 128 / 255 = 0.502 and blue 0; bits above the lowest 24 are
    // ignored, as alpha comes separately.
    const ZIRK::Graphics::Color color((rgb >> 16 & 255) / 255.0f, (rgb >> 8 & 255) / 255.0f, (rgb & 255) / 255.0f, alpha);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(ZIRK::Graphics::Quad(left, top, right, bottom), color, color, color, color);
}

void ConsoleWindowHost::DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha)
{
    ZIRK::Graphics::Font* font = ConsoleFont();
    if (font == nullptr || text.empty())
        return;
    // A string_view need not end in a zero, so the text is copied and terminated here.
    char row[kMaxDrawnRow];
    const size_t length = std::min(text.size(), kMaxDrawnRow - 1);
    std::memcpy(row, text.data(), length);
    row[length] = '\0';
    ZIRK::Graphics::Color color(argb);
    // Scales the alpha the colour already has instead of replacing it.
    color.A *= alpha;
    font->DrawStringScaled(row, x, y, 1.0f, 1.0f, color, 0, false);
}
