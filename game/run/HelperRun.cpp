/*
 * Doubles the price of continuing with each death, up to 8.
 */
#include "game/run/HelperRun.h"

int Helper::GetGemCost(int deaths)
{
    if (deaths <= 1) return 1;
    if (deaths == 2) return 2;
    if (deaths == 3) return 4;
    return 8;
}
