/*
 * Gives the ids declared in `Achievement` their string values; a new id needs a declaration there
 * and a definition here.
 */
#include "game/services/Achievement.h"

const char* const Achievement::HERO_01 = "tarvolin_hero_01";
const char* const Achievement::HERO_02 = "tarvolin_hero_02";
const char* const Achievement::COMBO_01 = "tarvolin_combo_01";
const char* const Achievement::COMBO_02 = "tarvolin_combo_02";
const char* const Achievement::COMBO_03 = "tarvolin_combo_03";
const char* const Achievement::INFINITY_SCORE_01 = "tarvolin_infinity_score_01";
const char* const Achievement::INFINITY_SCORE_02 = "tarvolin_infinity_score_02";
const char* const Achievement::INFINITY_SCORE_03 = "tarvolin_infinity_score_03";
const char* const Achievement::INFINITY_SCORE_04 = "tarvolin_infinity_score_04";
const char* const Achievement::INFINITY_SCORE_05 = "tarvolin_infinity_score_05";
const char* const Achievement::INFINITY_SCORE_06 = "tarvolin_infinity_score_06";
const char* const Achievement::COSTUME_WEAR_01 = "tarvolin_costume_wear_01";
const char* const Achievement::COSTUME_WEAR_02 = "tarvolin_costume_wear_02";
const char* const Achievement::COSTUME_WEAR_03 = "tarvolin_costume_wear_03";
// These two values carry a number instead of the boss's name: 01 is the ghost lord and 02 the
// skeleton lord. Swapping them would credit the wrong boss, and the compiler would not notice.
const char* const Achievement::DEFEAT_GHOST_LORD = "tarvolin_bosskill_01";
const char* const Achievement::DEFEAT_SKELETON_LORD = "tarvolin_bosskill_02";
