#pragma once

#include <cstdint>
#include <vector>

namespace db::embedded::schema {

/** A small deterministic generator (splitmix64): the same seed gives the same demo on every platform, which the
 *  standard distributions do not promise. */
class Random {
public:
    explicit Random(uint64_t seed)
        : m_state(seed)
    {
    }

    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /** A whole number from lo to hi, both included. */
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }

    /** A number in [0, 1). */
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    bool chance(double probability) { return unit() < probability; }

    template <typename T>
    const T& pick(const std::vector<T>& values)
    {
        return values[static_cast<std::size_t>(next() % values.size())];
    }

private:
    uint64_t m_state;
};

} // namespace db::embedded::schema
