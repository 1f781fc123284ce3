#pragma once
// Google Benchmark's console output plus the ratios between chosen benchmarks of the same run,
// so that figures are read against a baseline measured on the machine at that moment.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints time(a) / time(b) when both ran.
    void ratio(const char* what, const std::string& a, const std::string& b) {
        if (times_.count(a) && times_.count(b)) std::printf("%-44s %8.2f\n", what, times_[a] / times_[b]);
    }

private:
    std::map<std::string, double> times_;
};
