#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "BuildDir.h"
#include "RequireContent.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Width and height from a PNG's header; zeros when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// A door standing in another place's wall swaps its animation file's sheet for one of these;
// the animation cuts the same cells from it, so each must be as large as the file's own and
// look different from it.
TEST(DoorSheetContentTest, EveryWallsDoorSheetIsBuiltOverTheCellsOfItsAnimation)
{
    const std::string root = BuildDir() + "/resources/gfx/grid/";
    const std::string normal = ReadFile(root + "door_01_normaldoor.png");
    const std::string hole = ReadFile(root + "door_08_holeinwall.png");
    SKIP_UNLESS_BUILT(!normal.empty() && !hole.empty(), "built door sprites");
    struct Case
    {
        const char* sheet;
        const std::string* own;
    };
    const Case cases[] = {
        {"door_12_backdrop02.png", &normal}, {"door_01_backdrop03.png", &normal},
        {"door_27_backdrop06.png", &normal}, {"door_14_backdrop07.png", &normal},
        {"door_25_backdrop10.png", &normal}, {"door_28_backdrop12.png", &normal},
        {"door_19_backdrop14.png", &normal}, {"door_22_backdrop15.png", &normal},
        {"door_21_backdrop16.png", &normal}, {"door_23_backdrop17.png", &normal},
        {"door_13_backdrop19.png", &normal}, {"door_26_paytoplaydoor.png", &normal},
        {"door_29_doortohollow_blue.png", &normal},
        {"door_08_holeinwall_backdrop15.png", &hole}, {"door_08_holeinwall_backdrop07.png", &hole},
        {"door_08_holeinwall_backdrop04.png", &hole}, {"door_08_holeinwall_backdrop10.png", &hole},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sheet);
        const std::string sheet = ReadFile(root + c.sheet);
        ASSERT_FALSE(sheet.empty());
        EXPECT_EQ(PngSize(sheet), PngSize(*c.own));
        EXPECT_NE(sheet, *c.own);
    }
}

} // namespace
