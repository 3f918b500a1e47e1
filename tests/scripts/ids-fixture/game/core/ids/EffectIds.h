/* Gives the value 15 two names, which therefore compare equal. */
enum eEffectVariant : int32_t
{
    EffectPoof = 15,
    EffectCloud = 15,
};
