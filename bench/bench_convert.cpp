// Format patterns run once per grid cell when a request's lines are shown and totalled.
#include "core/Convert.h"

#include <benchmark/benchmark.h>

static void formatAmount(benchmark::State& state)
{
    double amount = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::formatNumber(amount, "###,###,##0.0000"));
        amount += 0.01;
    }
}
BENCHMARK(formatAmount);

static void readLeadingNumber(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(core::leadingNumber("  1234.50 pcs"));
}
BENCHMARK(readLeadingNumber);
