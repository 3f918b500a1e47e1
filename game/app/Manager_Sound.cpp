#include "app/Manager.h"

void PlaySound(int, float, int, bool, float)
{
}
