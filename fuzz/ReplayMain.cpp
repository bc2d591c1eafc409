// Replays stored inputs through one fuzz target without libFuzzer, so the
// ordinary test run checks every seed and every crasher found so far: each
// file named on the command line, and each file in each folder named, once,
// in name order. A crash fails the test; a folder with no inputs does too,
// so a mistyped corpus path cannot pass quietly.
//
// With --on-a-workers-stack first, each input runs on a thread with the
// stack the editor's workers get, for a reader the editor runs on one: an
// input nested deep enough to overflow it crashes the replay.

#include "platform/ThreadReservations.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> inputsIn(int first, int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = first; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::is_directory(path)) {
            inputs.push_back(path);
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        std::ranges::sort(files);
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

struct Input {
    const uint8_t* data;
    size_t size;
};

// A thread made as the editor's workers are, with its own small stack
// (this process keeps the C library's default for the others).
bool replayOnAWorkersStack(const uint8_t* data, size_t size)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, nilt::ThreadReservations::threadStackBytes);
    Input input{data, size};
    pthread_t thread;
    const bool made = pthread_create(
                          &thread, &attributes,
                          [](void* given) -> void* {
                              const auto* in = static_cast<const Input*>(given);
                              LLVMFuzzerTestOneInput(in->data, in->size);
                              return nullptr;
                          },
                          &input)
                      == 0;
    pthread_attr_destroy(&attributes);
    return made && pthread_join(thread, nullptr) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    const bool onAWorkersStack = argc > 1 && std::string_view(argv[1]) == "--on-a-workers-stack";
    const std::vector<std::filesystem::path> inputs = inputsIn(onAWorkersStack ? 2 : 1, argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const std::filesystem::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
        // An exact-size heap copy, so a sanitizer build sees any read past it.
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const auto data = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data.get());
        if (!onAWorkersStack)
            LLVMFuzzerTestOneInput(data.get(), bytes.size());
        else if (!replayOnAWorkersStack(data.get(), bytes.size())) {
            std::fprintf(stderr, "no thread for %s\n", input.c_str());
            return 1;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
