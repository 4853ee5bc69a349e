#pragma once
// The in-place list shuffle on the game's one shared random generator (deck shuffles, the
// opponent, the summoning carousel). Tests seed the generator to replay a shuffle.
#include <utility>
#include <vector>

#include "platform/system/SharedRandom.h"

namespace runemarch {

class RandomExtensions {
public:
    // A uniform whole number in [0, n) from the shared generator.
    static int Next(int n) { return platform::system::SharedRandom::Range(n); }

    // Forward Fisher-Yates: for i from 0, swap item i with one drawn from i to the end.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int j = i + Next(n - i);
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
};

}  // namespace runemarch
