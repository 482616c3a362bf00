// The child that the platform test starts: "exit N", "sleep MS",
// "write FILE BYTES" (in 4 KB steps, 1 ms apart), "spawn MS FILE" (starts
// "sleep-then-write MS FILE" as a grandchild and sleeps).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Environment.h"
#include "platform/Process.h"

namespace {
void Nap(long ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
    if (mode == "sleep" && argc == 3) {
        Nap(std::atol(argv[2]));
        return 0;
    }
    if (mode == "write" && argc == 4) {
        FILE* out = std::fopen(argv[2], "wb");
        if (out == nullptr) return 2;
        const std::vector<char> block(4096, 'x');
        for (long left = std::atol(argv[3]); left > 0; left -= 4096) {
            std::fwrite(block.data(), 1, left < 4096 ? left : 4096, out);
            std::fflush(out);
            Nap(1);
        }
        std::fclose(out);
        return 0;
    }
    if (mode == "sleep-then-write" && argc == 4) {
        Nap(std::atol(argv[2]));
        FILE* out = std::fopen(argv[3], "wb");
        if (out != nullptr) std::fclose(out);
        return 0;
    }
    if (mode == "spawn" && argc == 4) {
        ChildProcess grandchild;
        if (!StartProcess({ExecutablePath(), "sleep-then-write", argv[2], argv[3]}, "", "",
                          grandchild)) {
            return 3;
        }
        Nap(60000);
        return 0;
    }
    return 1;
}
