// What deciding a name with many "#" costs: the packfile route alone, and
// the whole patch-set search with such a name as the player's setting (0: no
// setting). A
// player's allegro.cfg may hold any length of name; each decision must grow
// with the name, not with its square.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "libraryopens.h"

namespace {

void startHeadless()
{
    static bool started = false;
    if (started)
        return;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    started = true;
}

std::string hashes(int count)
{
    std::string name;
    for (int i = 0; i < count; ++i)
        name += "a#";
    return name;
}

void BM_RouteOfHashes(benchmark::State& state)
{
    startHeadless();
    const std::string name = hashes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(packfileObstacle(name));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RouteOfHashes)->RangeMultiplier(4)->Range(25, 25600)->Complexity();

void BM_PatchSetSearchOfHashes(benchmark::State& state)
{
    startHeadless();
    const std::string config = "[sound]\npatches = " + hashes(int(state.range(0))) + "\n";
    override_config_data(config.c_str(), int(config.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(searchPatchSet());
    override_config_data(nullptr, 0);
}
BENCHMARK(BM_PatchSetSearchOfHashes)->Arg(0)->Arg(1600)->Arg(50000);

}  // namespace
