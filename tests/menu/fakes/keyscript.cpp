#include "menu/fakes/keyscript.h"

#include "menu/menu.h"
#include "seam/menukeys.h"

#include <allegro.h>

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>

namespace {

std::vector<KeyStep> script;
std::size_t stepIndex = 0;
std::deque<int> buffer;
bool overrun = false;
int idleRests = 0;
std::function<void(int)> watcher;

// Long enough for any wait the script means to end; short enough that a
// wait that never ends fails the test at once.
constexpr int MAX_IDLE_RESTS = 2000;

int characterOf(int code)
{
    if (code >= KEY_A && code <= KEY_Z)
        return 'a' + code - KEY_A;
    if (code == KEY_ENTER)
        return '\r';
    if (code == KEY_ESC)
        return 27;
    if (code == KEY_SPACE)
        return ' ';
    return 0;
}

void apply(const KeyStep& step)
{
    for (int code = 1; code < KEY_MAX; ++code) {
        bool down = false;
        for (int d : step.down)
            down = down || d == code;
        if (down && !key[code])
            buffer.push_back(code << 8 | characterOf(code));
        key[code] = down;
    }
    for (int t : step.typed)
        buffer.push_back(t);
}

// Time passes: the next step, or an overrun after the last.
bool advance()
{
    if (stepIndex + 1 < script.size()) {
        apply(script[++stepIndex]);
        if (watcher)
            watcher(static_cast<int>(stepIndex));
        return true;
    }
    overrun = ++idleRests > MAX_IDLE_RESTS;
    return false;
}

int scriptedKeypressed() { return !buffer.empty(); }

int scriptedReadkey()
{
    // readkey waits for a key: let the script run on until one comes.
    while (buffer.empty()) {
        if (!advance() && overrun)
            return KEY_ENTER << 8 | '\r';  // lets a text entry end
    }
    int k = buffer.front();
    buffer.pop_front();
    return k;
}

void releaseAll()
{
    for (int code = 0; code < KEY_MAX; ++code)
        key[code] = 0;
    buffer.clear();
}

}  // namespace

void startKeyScript(std::vector<KeyStep> steps)
{
    releaseAll();
    script = std::move(steps);
    if (script.empty())
        script.push_back({});
    stepIndex = 0;
    overrun = false;
    idleRests = 0;
    install_keyboard_hooks(scriptedKeypressed, scriptedReadkey);
    apply(script[0]);
}

int keyScriptStep() { return static_cast<int>(stepIndex); }

bool keyScriptOverrun() { return overrun; }

void stopKeyScript()
{
    releaseAll();
    watcher = nullptr;
}

void watchKeyScript(std::function<void(int step)> w) { watcher = std::move(w); }

int typedChar(char c)
{
    int code = (c >= 'a' && c <= 'z') ? KEY_A + (c - 'a') : (c >= 'A' && c <= 'Z') ? KEY_A + (c - 'A') : KEY_SPACE;
    return code << 8 | static_cast<unsigned char>(c);
}

std::vector<KeyStep> pressedInTurn(const std::vector<int>& keys)
{
    std::vector<KeyStep> steps = {{}};
    for (int k : keys) {
        steps.push_back({{k}});
        steps.push_back({});
    }
    return steps;
}

// The menus' rest between polls: one step of the script.
void menuRest()
{
    if (!advance() && overrun)
        throw std::runtime_error("a menu wait outlasted the key script");
}

// A poll without a rest takes as long in the script as one with it.
void menuPoll() { menuRest(); }
