/*
 * Sets up a small fixed item configuration, reads the input as the item pools over it, and draws
 * once from each pool. The configuration must be filled and handed to the pool before the draws.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "items/ItemConfig.h"
#include "items/ItemPool.h"

// Reads the pools, then draws from each so that whatever was read is also used.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char kItems[] = "<items version=\"1\"><passive id=\"1\" name=\"A\" /><active id=\"2\" />"
                                 "<passive id=\"25\" /><passive id=\"33\" special=\"1\" /><trinket id=\"1\" /></items>";
    static const char kPocket[] = "<pocketitems><card id=\"1\" /><pilleffect id=\"1\" /></pocketitems>";
    ItemConfig config;
    config.ReadItems("items.xml", kItems, std::strlen(kItems), nullptr);
    config.ReadPocketItems("pocketitems.xml", kPocket, std::strlen(kPocket), false);
    ItemPool pool;
    pool.SetConfig(&config);
    // The path is meant not to exist, leaving the pools to the ReadPools call below.
    pool.Init(1, "/nonexistent/itempools.xml");
    pool.ReadPools("itempools.xml", reinterpret_cast<const char*>(data), size, false);
    for (int32_t type = 0; type < ItemPool::kPoolCount; ++type)
        pool.GetCollectible(type, true, static_cast<uint32_t>(type) + 1);
    return 0;
}
