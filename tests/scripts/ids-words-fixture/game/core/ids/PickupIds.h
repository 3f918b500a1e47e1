/* Names variant 50 and groups it with 360 as chests. */
enum ePickupVariant : int32_t
{
    PickupChest = 50,
};

constexpr bool IsChest(int32_t variant)
{
    return variant == PickupChest || variant == 360;
}
