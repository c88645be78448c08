#pragma once
// The main menu: the five game settings, and the ways to a game, the hall of
// fame, the options, the credits and out of the program.

#include "menu/menu.h"

constexpr int MAIN_ITEM_PLAY = 0;
constexpr int MAIN_ITEM_MODE = 1;  // items 1-5 are the rows of the game setup
constexpr int MAIN_ITEM_SPEED = 5;
constexpr int MAIN_ITEM_HALL_OF_FAME = 6;
constexpr int MAIN_ITEM_OPTIONS = 7;
constexpr int MAIN_ITEM_CREDITS = 8;
constexpr int MAIN_ITEM_EXIT = 9;

// Runs the main menu until the player leaves it.
void mainMenu();
// Draws the 10 items into screenBitmap.
void drawMainMenuItems();

// Left or Right on main-menu item `item`: steps its game setting (items 1-5)
// and plays the step's sound; items without a value ignore it silently.
StepOutcome changeMainMenuSetting(int item, bool right);
