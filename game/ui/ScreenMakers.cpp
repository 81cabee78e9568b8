/*
 * Holds one shared, writable maker slot per screen.
 */
#include "game/ui/ScreenMakers.h"

ScreenMakers::Maker& ScreenMakers::Shop()
{
    // Built empty on first call, so static initialisation order doesn't matter.
    static Maker maker;
    return maker;
}

ScreenMakers::Maker& ScreenMakers::Score()
{
    static Maker maker;
    return maker;
}

ScreenMakers::Maker& ScreenMakers::Options()
{
    static Maker maker;
    return maker;
}
