#pragma once

// The console reporter of this project's benchmarks: it shows Google Benchmark's table as
// usual and keeps, for each benchmark, the median of its repetitions (or its one run when it
// has none), so that a program can print ratios between two benchmarks of the same run, each
// beside its goal.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace zarvo::bench {

class MedianRatios : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;  // per iteration, in the benchmark's unit
        double cpu = 0;
    };

    // Colours only on a terminal, so the output stays readable in logs.
    MedianRatios() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // By the benchmark's own name and its arguments ("Find/100000"), without
            // "/iterations:N/repeats:M".
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const Times t{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_median[name] = t;
                m_medianCounters[name] = run.counters;
            } else if (run.run_type == Run::RT_Iteration) {
                m_single[name] = t;
                m_singleCounters[name] = run.counters;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of a benchmark's repetitions, or its only run; false when it did not run.
    bool find(const std::string& name, Times* out) const {
        auto it = m_median.find(name);
        if (it == m_median.end()) it = m_single.find(name);
        if (it == m_single.end() || it->second.real <= 0) return false;
        *out = it->second;
        return true;
    }

    // A counter of a benchmark: the median of its repetitions, or its only run's value.
    bool counter(const std::string& name, const std::string& counter, double* out) const {
        for (const auto* map : {&m_medianCounters, &m_singleCounters}) {
            const auto it = map->find(name);
            if (it == map->end()) continue;
            const auto c = it->second.find(counter);
            if (c == it->second.end()) continue;
            *out = c->second.value;
            return true;
        }
        return false;
    }

    // Prints "LABEL: X (goal <= G)" for the real times of two benchmarks, with the ratio of
    // their CPU times beside it; returns the ratio, or a negative number when either is missing.
    double printRatio(const char* label, const std::string& program, const std::string& floor,
                      double goal) const {
        Times p, f;
        if (!find(program, &p) || !find(floor, &f)) {
            std::printf("%s: not measured\n", label);
            return -1;
        }
        const double ratio = p.real / f.real;
        std::printf("%s: %.3f (goal <= %.3g; CPU time ratio %.3f)\n", label, ratio, goal,
                    f.cpu > 0 ? p.cpu / f.cpu : 0.0);
        return ratio;
    }

private:
    std::map<std::string, Times> m_median;
    std::map<std::string, Times> m_single;
    std::map<std::string, benchmark::UserCounters> m_medianCounters;
    std::map<std::string, benchmark::UserCounters> m_singleCounters;
};

// The program's arguments with --benchmark_enable_random_interleaving=true added (unless the
// command line says otherwise): every repetition of every benchmark then runs in a random order
// among the others', so a program and its floor share the machine's load. Pass argc and
// argv() to benchmark::Initialize.
class Arguments {
public:
    Arguments(int count, char** values) : m_values(values, values + count) {
        bool given = false;
        for (const char* v : m_values)
            given = given || std::string(v).rfind("--benchmark_enable_random_interleaving", 0) == 0;
        if (!given) m_values.push_back(m_interleave.data());
        argc = int(m_values.size());
        m_values.push_back(nullptr);
    }
    char** argv() { return m_values.data(); }
    int argc = 0;

private:
    std::string m_interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> m_values;
};

}  // namespace zarvo::bench
