/*
 * Makers that do nothing and writers that report success without writing a file.
 */
#include "Art.h"

void makeBosses(Book&) {}
void makeProps(Book&) {}
void makeEffects(Book&) {}
bool writeTiles(const std::string&, std::string&) { return true; }
bool writeTestRoom(const std::string&, std::string&) { return true; }
