// Throughput of the class-file engine on the classes of the real game
// archives, patched from memory images (no file access): the pool walk with
// its name rules alone, and the whole patch with the member-reference
// analysis. Run by hand: classpatch_benchmark [--benchmark_filter=...].
// The archives come from $COBALTRIX_CORPUS (default: the shared corpus).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LogPanel.h"
#include "classpatch/ClassPatcher.h"
#include "classpatch/ConstantPoolWalk.h"
#include "convert/FolderWalker.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

struct Archive {
    std::vector<std::vector<std::uint8_t>> classes;
};

class ClassCollector : public FolderWalker {
public:
    explicit ClassCollector(Archive& archive) : archive_(archive) {}
    bool OnFile(const std::string& path) override {
        std::vector<std::uint8_t> bytes;
        if (ReadWholeFile(path, bytes)) archive_.classes.push_back(std::move(bytes));
        return true;
    }

private:
    Archive& archive_;
};

// Unpacks every archive once into a private folder and keeps its classes in memory.
const std::vector<Archive>& Corpus() {
    static const std::vector<Archive> corpus = [] {
        std::vector<Archive> archives;
        const char* moved = std::getenv("COBALTRIX_CORPUS");
        const fs::path source = moved != nullptr ? moved : "/work/shared/corpus";
        const fs::path unpacked =
            fs::temp_directory_path() / ("classpatch-bench-" + std::to_string(getpid()));
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(source, error)) {
            if (entry.path().extension() != ".jar") continue;
            const fs::path folder = unpacked / entry.path().stem();
            fs::create_directories(folder);
            ChildProcess child;
            if (!StartProcess({"unzip", "-qq", "-o", entry.path().string(), "-d", folder.string()},
                              "", "", child))
                continue;
            WaitForChild(child, 120000);
            CloseChild(child);
            Archive archive;
            ClassCollector walker(archive);
            if (walker.SetRoot(folder.string() + "/")) walker.Walk("*.class");
            archives.push_back(std::move(archive));
        }
        fs::remove_all(unpacked, error);
        return archives;
    }();
    return corpus;
}

std::int64_t CorpusBytes() {
    std::int64_t total = 0;
    for (const Archive& archive : Corpus())
        for (const auto& bytes : archive.classes) total += static_cast<std::int64_t>(bytes.size());
    return total;
}

// Bytes of class files per second of CPU time, in MB/s (10^6 bytes).
void ReportThroughput(benchmark::State& state) {
    const double bytes =
        static_cast<double>(state.iterations()) * static_cast<double>(CorpusBytes());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

void Quiet() {
    // A summary-only run drops the engine's lines, as in a real batch run.
    summaryThisRun = 1;
    logPassThrough = 0;
}

void BM_PoolWalk(benchmark::State& state) {
    Quiet();
    const PatchOptions options{true, true};
    ClassImage image;
    for (auto _ : state) {
        for (const Archive& archive : Corpus()) {
            for (const auto& bytes : archive.classes) {
                image.Assign(bytes.data(), bytes.size());
                PoolScan scan;
                std::string problem;
                benchmark::DoNotOptimize(WalkConstantPool(image, options, scan, problem));
                benchmark::DoNotOptimize(scan.result);
            }
        }
    }
    ReportThroughput(state);
    double classes = 0;
    for (const Archive& archive : Corpus()) classes += static_cast<double>(archive.classes.size());
    state.counters["classes"] = classes;
}
BENCHMARK(BM_PoolWalk)->Unit(benchmark::kMicrosecond);

void BM_PatchImage(benchmark::State& state) {
    Quiet();
    const PatchOptions options{true, true};
    ClassHierarchyTable hierarchy;
    ClassPatcher patcher(hierarchy);
    ClassImage image;
    for (auto _ : state) {
        for (const Archive& archive : Corpus()) {
            hierarchy.Clear();
            for (const auto& bytes : archive.classes) {
                image.Assign(bytes.data(), bytes.size());
                benchmark::DoNotOptimize(patcher.PatchImage(image, options));
            }
        }
    }
    ReportThroughput(state);
}
BENCHMARK(BM_PatchImage)->Unit(benchmark::kMicrosecond);

// The copy into the image that both benchmarks above include.
void BM_ImageCopyOnly(benchmark::State& state) {
    ClassImage image;
    for (auto _ : state)
        for (const Archive& archive : Corpus())
            for (const auto& bytes : archive.classes) {
                image.Assign(bytes.data(), bytes.size());
                benchmark::DoNotOptimize(image.Data());
            }
    ReportThroughput(state);
}
BENCHMARK(BM_ImageCopyOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
