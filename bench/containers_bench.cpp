// The engine's containers and name interning beside the standard library doing the same work
// in the same run: appends, sorts, integer-keyed lookups and lookups of an already interned name.
// The ratio of each pair is what we track.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/support/ShortRun.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"

namespace {

using namespace yvo;

// Elements per append, sort or lookup pass; SetItemsProcessed multiplies by it, so rates are per
// element.
constexpr int kCount = 100000;
constexpr int kNames = 2000;

// A fixed-seed xorshift sequence, the same on every call, so each pair of benchmarks gets the same
// input. Values are reduced to 0..49999, so among 100000 draws keys repeat: each map holds at most
// 50000 entries while each pass still does 100000 lookups.
std::vector<int32_t> scrambled() {
  std::vector<int32_t> values(kCount);
  uint32_t x = 2463534242u;
  for (int32_t& v : values) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<int32_t>(x % 50000u);
  }
  return values;
}

void BM_ArrayAppend(benchmark::State& state) {
  for (auto _ : state) {
    // Built fresh each iteration, so growth from empty is timed every time, as with the vector
    // below.
    Array<int32_t> array;
    for (int32_t i = 0; i < kCount; ++i) array.append(i);
    // Keeps the fills from being optimized away.
    benchmark::DoNotOptimize(array.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ArrayAppend);

void BM_VectorPushBack(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int32_t> vector;
    for (int32_t i = 0; i < kCount; ++i) vector.push_back(i);
    benchmark::DoNotOptimize(vector.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorPushBack);

void BM_ArrayHeapSort(benchmark::State& state) {
  const std::vector<int32_t> input = scrambled();
  for (auto _ : state) {
    // Only the sort is timed; copying the unsorted input is left outside the measurement.
    state.PauseTiming();
    Array<int32_t> array;
    array.reallocate(kCount);
    for (int32_t v : input) array.append(v);
    state.ResumeTiming();
    array.sort();
    benchmark::DoNotOptimize(array.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ArrayHeapSort);

void BM_StdSort(benchmark::State& state) {
  const std::vector<int32_t> input = scrambled();
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh copy each iteration, so every sort starts from the same unsorted order.
    std::vector<int32_t> vector(input);
    state.ResumeTiming();
    std::sort(vector.begin(), vector.end());
    benchmark::DoNotOptimize(vector.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StdSort);

void BM_MapFindInt(benchmark::State& state) {
  const std::vector<int32_t> keys = scrambled();
  Map<int32_t, int32_t> map;
  for (int32_t k : keys) map.findOrInsert(k, k);
  for (auto _ : state) {
    int64_t sum = 0;
    // Every key looked up was inserted above, which the unchecked dereference relies on.
    for (int32_t k : keys) sum += map.find(k)->value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MapFindInt);

void BM_StdMapFindInt(benchmark::State& state) {
  const std::vector<int32_t> keys = scrambled();
  std::map<uint32_t, int32_t> map;
  for (int32_t k : keys) map.emplace(static_cast<uint32_t>(k), k);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t k : keys) sum += map.find(static_cast<uint32_t>(k))->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StdMapFindInt);

std::vector<std::string> nameTexts() {
  std::vector<std::string> names;
  // 7919 shares no factor with 2000, so i * 7919 % 2000 visits each number once in a scrambled
  // order: i = 1 gives 1919, and i = 2 gives 1838.
  for (int i = 0; i < kNames; ++i) names.push_back("BenchNode" + std::to_string(i * 7919 % kNames));
  return names;
}

void BM_InternKnownName(benchmark::State& state) {
  std::vector<String> names;
  for (const std::string& text : nameTexts()) names.push_back(String(text.c_str()));
  // Interning everything first means the timed loop only looks up names already known.
  for (const String& name : names) NameRegistry::intern(name);
  for (auto _ : state) {
    int64_t sum = 0;
    for (const String& name : names) sum += NameRegistry::intern(name);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_InternKnownName);

void BM_StdMapFindName(benchmark::State& state) {
  const std::vector<std::string> names = nameTexts();
  std::map<std::string, int32_t> ids;
  // ids.size() + 1 is evaluated before the insert, so ids run 1..2000 in insertion order.
  for (const std::string& name : names) ids.emplace(name, static_cast<int32_t>(ids.size() + 1));
  for (auto _ : state) {
    int64_t sum = 0;
    for (const std::string& name : names) sum += ids.find(name)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_StdMapFindName);

}  // namespace

int main(int argc, char** argv) {
  yvo::bench::shortenBenchmarks(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Unknown flags end the run with 1 before any benchmark starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
