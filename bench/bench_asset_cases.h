#pragma once
// The asset cases the report and CSV benchmarks share: one measurement, or by default 1000 and
// 3000 utilities and buildings, all on one displacement line and then each on a line of its
// own, each in a child process so one case's memory does not count in the next one's peak.
//   <bench> [count [buildings] [own-lines]]

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>

namespace GroundelBench
{
using MeasureAssets = void (*)(int count, bool buildings, bool ownLines);

inline int RunAssetCases(int argc, char** argv, MeasureAssets measure)
{
    if (argc > 1)
    {
        bool buildings = false;
        bool ownLines = false;
        for (int i = 2; i < argc; ++i)
        {
            buildings = buildings || std::strcmp(argv[i], "buildings") == 0;
            ownLines = ownLines || std::strcmp(argv[i], "own-lines") == 0;
        }
        measure(std::atoi(argv[1]), buildings, ownLines);
        return 0;
    }
    for (const bool ownLines : {false, true})
    {
        for (const bool buildings : {false, true})
        {
            for (const int count : {1000, 3000})
            {
                const pid_t child = fork();
                if (child == 0)
                {
                    measure(count, buildings, ownLines);
                    _exit(0);
                }
                waitpid(child, nullptr, 0);
            }
        }
    }
    return 0;
}
} // namespace GroundelBench
