#pragma once

#include <cstdint>
#include <vector>

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The monsters and bosses that the entity configuration marks for the bestiary, with the save
// slot's counts for each: monsters on pages of 4 x 4 portraits, then bosses on pages of 2 x 2.
// One never met shows a question mark; one met shows its sprite, name, health and counts.
class BestiaryMenu
{
public:
    static constexpr int kSmallCells = 16;
    static constexpr int kLargeCells = 4;
    static constexpr int kUnknownPortrait = 152;

    void Init(const ZIRK::Math::Vector2& origin);
    void ReloadGraphics();
    void Enter();
    void Update();
    void Render();
    // Fills the lists from the entity configuration's records, in ascending key order.
    void BuildLists();
    // Only for a test's own lists: the pages follow their sizes.
    void SetLists(std::vector<uint32_t> monsters, std::vector<uint32_t> bosses);

    // The move of one frame: -1 left, +1 right in dx; -1 up, +1 down in dy.
    void Move(int dx, int dy);
    // Whether a held direction acts on the frame its counter reaches held.
    static bool Repeats(int held);

    int GetPage() const { return m_page; }
    int GetCursor() const { return m_cursor; }
    int GetLastPage() const;
    int GetMonsterPages() const { return m_monsterPages; }
    // The entity key of the cell, or 0 when the cell holds none.
    uint32_t GetEntry(int page, int cursor) const;
    const std::vector<uint32_t>& GetMonsters() const { return m_monsters; }
    const std::vector<uint32_t>& GetBosses() const { return m_bosses; }
    bool IsMonsterLoaded() const { return m_monster.Loaded; }
    ANM2& GetMonsterSprite() { return m_monster; }
    const ANM2& GetSprite() const { return m_sprite; }

private:
    int Columns(int page) const { return page <= m_monsterPages ? 4 : 2; }
    int LastIndex(int page) const;
    void HandleInput();
    void LoadMonster();
    void RenderGrid(const ZIRK::Math::Vector2& base);
    void RenderSelection(const ZIRK::Math::Vector2& base);

    ZIRK::Math::Vector2 m_origin;
    ANM2 m_sprite;
    ANM2 m_diary;
    ANM2 m_monster;
    int m_page = 0;
    int m_cursor = 0;
    int m_monsterPages = 0;
    std::vector<uint32_t> m_monsters;
    std::vector<uint32_t> m_bosses;
    int m_holdLeft = 0;
    int m_holdUp = 0;
    int m_holdRight = 0;
    int m_holdDown = 0;
};
