// A scripted keyboard for the menu waits. The script is a list of steps;
// every menu rest (the seam between two polls) moves to the next step, which
// sets the key array. A key that goes down also lands in the key buffer, as
// the game library does it, and a step can add typed keys to the buffer.
#pragma once

#include <functional>
#include <vector>

struct KeyStep {
    std::vector<int> down{};   // scancodes held during this step
    std::vector<int> typed{};  // readkey values (scancode << 8 | character) added to the buffer
};

// Releases every key, empties the buffer, installs the keyboard hooks and
// applies step 0.
void startKeyScript(std::vector<KeyStep> steps);
// Index of the step in force.
int keyScriptStep();
// True when a wait went on after the last step (the code under test waited
// for something the script never gave).
bool keyScriptOverrun();
// Releases every key and empties the buffer, and forgets the watcher.
void stopKeyScript();
// Called with the index of each later step as it comes into force, after
// its keys are set: a test can look at the screen as it stands during a wait.
void watchKeyScript(std::function<void(int step)> watcher);

// The readkey value of a typed character, with the letter's scancode.
int typedChar(char c);

// A script that starts with every key up, then presses and lets go of each
// key in turn.
std::vector<KeyStep> pressedInTurn(const std::vector<int>& keys);
