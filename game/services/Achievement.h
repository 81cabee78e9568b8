/*
 * Groups the achievement ids as shared constant strings, so callers name a constant instead of
 * repeating the text.
 */
#pragma once

// The game service's achievement ids.
class Achievement
{
public:
    // The class is only a scope for the constants, so no object of it can be made.
    Achievement() = delete;

    // Both the pointer and the characters are const, so an id can be neither redirected nor edited
    // at run time.
    static const char* const HERO_01; // the game completed without dying
    static const char* const HERO_02; // all three hero levels at 30
    static const char* const COMBO_01;
    static const char* const COMBO_02;
    static const char* const COMBO_03;
    static const char* const INFINITY_SCORE_01;
    static const char* const INFINITY_SCORE_02;
    static const char* const INFINITY_SCORE_03;
    static const char* const INFINITY_SCORE_04;
    static const char* const INFINITY_SCORE_05;
    static const char* const INFINITY_SCORE_06;
    static const char* const COSTUME_WEAR_01;
    static const char* const COSTUME_WEAR_02;
    static const char* const COSTUME_WEAR_03;
    static const char* const DEFEAT_GHOST_LORD;
    static const char* const DEFEAT_SKELETON_LORD;
};
