// game/level_table.h
// The built-in playfield: the hole count, then x, y, stars for every hole.
#pragma once

#include <game/hole_field.h>

// Reads the table from its start into list (appending in table order); returns the count.
int ReadLevelTable(THoleList& list);
