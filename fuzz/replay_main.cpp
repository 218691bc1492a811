// Runs a fuzz target over files, or every file in folders, named on the
// command line: the same check as the fuzzer's, in an ordinary build.
//   replay [--shard I/N] path...
// With --shard, the inputs are taken in a fixed order (the arguments in
// turn, a folder's files by name) and only every N-th one from the I-th
// (counting from 0) is replayed, so that N runs with I from 0 to N-1
// replay each input once between them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool replay(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

// "I/N" with 0 <= I < N.
bool parseShard(const std::string& text, long& index, long& count) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
    char* end = nullptr;
    index = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + slash) return false;
    count = std::strtol(text.c_str() + slash + 1, &end, 10);
    if (*end != '\0') return false;
    return count > 0 && index >= 0 && index < count;
}

}  // namespace

int main(int argc, char** argv) {
    long shard = 0;
    long shards = 1;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--shard") {
        if (argc < 3 || !parseShard(argv[2], shard, shards)) {
            std::fprintf(stderr, "--shard needs I/N with 0 <= I < N\n");
            return 2;
        }
        first = 3;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = first; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg, error)) {
                if (entry.is_regular_file(error)) files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(arg);
        }
    }
    int count = 0;
    bool ok = true;
    for (std::size_t i = static_cast<std::size_t>(shard); i < inputs.size(); i += static_cast<std::size_t>(shards)) {
        ok = replay(inputs[i]) && ok;
        ++count;
    }
    if (shards > 1) {
        std::printf("replayed %d of %zu inputs (shard %ld/%ld)\n", count, inputs.size(), shard, shards);
    } else {
        std::printf("replayed %d inputs\n", count);
    }
    return ok ? 0 : 1;
}
