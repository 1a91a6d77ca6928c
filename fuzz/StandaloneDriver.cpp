// A mutation driver for the fuzz targets where libFuzzer is not at hand (the
// g++ builds): it reads the seed inputs, then runs the target on mutations of
// them -- bytes flipped, erased, inserted, repeated, parts copied and
// crossed over between seeds, words of a dictionary and awkward numbers put
// in -- for a fixed count of inputs from a fixed seed, so a run is the same
// every time. It takes the libFuzzer flags the suite and the long runs use:
//
//   fuzz_scene [-runs=N] [-seed=S] [-max_total_time=SECONDS] [-max_len=BYTES]
//              [-dict=FILE] [-artifact_prefix=PATH] SEED_FILE_OR_FOLDER...
//
// A crash (a sanitizer report, an abort, a fault) leaves the input that
// caused it in ARTIFACT_PREFIX + "crash-input" and ends the run with the
// signal; the driver prints how many inputs ran and how long it took.
#include "FuzzTarget.h"
#include <algorithm>
#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***);

namespace {

using Bytes = std::vector<uint8_t>;

// The input being run, for the crash handler.
const uint8_t* g_data = nullptr;
size_t g_size = 0;
char g_artifact[4096] = "crash-input";

void SaveInput() {
    int fd = ::open(g_artifact, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < g_size) {
        ssize_t n = ::write(fd, g_data + done, g_size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    const char msg[] = "fuzz: the input that crashed the target is in ";
    (void)!::write(2, msg, sizeof msg - 1);
    (void)!::write(2, g_artifact, std::strlen(g_artifact));
    (void)!::write(2, "\n", 1);
}

void OnSignal(int sig) {
    SaveInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

// The sanitizers call this before they end the process on a report.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// libFuzzer's dictionary format: one "word" a line (escapes: \xNN, a
// backslash before a quote or a backslash), '#' comments, an optional name=
// before the quote.
std::vector<Bytes> ReadDictionary(const fs::path& p) {
    std::vector<Bytes> words;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        size_t q = line.find('"');
        if (line.empty() || line[0] == '#' || q == std::string::npos) continue;
        size_t end = line.rfind('"');
        if (end <= q) continue;
        Bytes w;
        for (size_t i = q + 1; i < end; ++i) {
            if (line[i] == '\\' && i + 1 < end) {
                char c = line[++i];
                if (c == 'x' && i + 2 < end) {
                    w.push_back(static_cast<uint8_t>(std::stoi(line.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                } else {
                    w.push_back(static_cast<uint8_t>(c));
                }
            } else {
                w.push_back(static_cast<uint8_t>(line[i]));
            }
        }
        if (!w.empty()) words.push_back(std::move(w));
    }
    return words;
}

// Numbers that sit on the edges of what a reader takes.
const char* kAwkwardNumbers[] = {"0",          "-0",          "-1",       "1e400",      "-1e400",   "1e39",
                                 "1e-50",      "2147483647",  "2147483648", "-2147483649", "4294967296",
                                 "18446744073709551615", "18446744073709551616", "9223372036854775808",
                                 "nan",        "inf",         "1e308",    "0.5",        "100000.5", "360.1"};

class Mutator {
public:
    Mutator(uint32_t seed, size_t maxLen, std::vector<Bytes> dict) : rng_(seed), maxLen_(maxLen), dict_(std::move(dict)) {}

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    void Mutate(Bytes& b, const std::vector<Bytes>& corpus) {
        const size_t steps = 1 + Below(5);
        for (size_t s = 0; s < steps; ++s) One(b, corpus);
        if (b.size() > maxLen_) b.resize(maxLen_);
    }

private:
    void Insert(Bytes& b, const Bytes& what) {
        size_t at = Below(b.size() + 1);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), what.begin(), what.end());
    }

    void One(Bytes& b, const std::vector<Bytes>& corpus) {
        switch (Below(11)) {
        case 0:  // flip a bit
            if (!b.empty()) b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
            break;
        case 1:  // set a byte
            if (!b.empty()) b[Below(b.size())] = static_cast<uint8_t>(Below(256));
            break;
        case 2: {  // erase a run
            if (b.empty()) break;
            size_t at = Below(b.size()), n = 1 + Below(std::min<size_t>(b.size() - at, 16));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 3:  // insert a byte
            Insert(b, Bytes(1, static_cast<uint8_t>(Below(256))));
            break;
        case 4:  // insert a repeated byte
            Insert(b, Bytes(1 + Below(64), static_cast<uint8_t>(Below(256))));
            break;
        case 5: {  // copy a part elsewhere
            if (b.empty()) break;
            size_t from = Below(b.size()), n = 1 + Below(std::min<size_t>(b.size() - from, 64));
            Insert(b, Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + n)));
            break;
        }
        case 6: {  // cross over with another seed
            const Bytes& o = corpus[Below(corpus.size())];
            if (o.empty()) break;
            size_t from = Below(o.size()), n = 1 + Below(std::min<size_t>(o.size() - from, 256));
            size_t at = Below(b.size() + 1);
            size_t cut = std::min(b.size() - at, Below(n + 1));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + cut));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), o.begin() + static_cast<std::ptrdiff_t>(from),
                     o.begin() + static_cast<std::ptrdiff_t>(from + n));
            break;
        }
        case 7:  // a word of the dictionary
            if (!dict_.empty()) Insert(b, dict_[Below(dict_.size())]);
            break;
        case 8: {  // an awkward number in place of a digit run
            const char* num = kAwkwardNumbers[Below(std::size(kAwkwardNumbers))];
            Bytes w(num, num + std::strlen(num));
            size_t at = b.empty() ? 0 : Below(b.size());
            size_t end = at;
            while (end < b.size() && (std::isdigit(b[end]) || b[end] == '.' || b[end] == '-' || b[end] == 'e')) ++end;
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(end));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), w.begin(), w.end());
            break;
        }
        case 9: {  // a binary integer at the edges (headers, lengths)
            if (b.size() < 4) break;
            static const uint32_t kEdges[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0x100, 0x2000, 0x2001};
            uint32_t v = kEdges[Below(std::size(kEdges))];
            size_t at = Below(b.size() - 3);
            for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * (3 - i)));
            break;
        }
        default: {  // shuffle a few bytes
            if (b.size() < 2) break;
            size_t at = Below(b.size() - 1), n = 2 + Below(std::min<size_t>(b.size() - at - 1, 7));
            std::shuffle(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n), rng_);
            break;
        }
        }
    }

    std::mt19937 rng_;
    size_t maxLen_;
    std::vector<Bytes> dict_;
};

bool Flag(const std::string& arg, const char* name, std::string& value) {
    std::string prefix = std::string("-") + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long long runs = 100000;
    uint32_t seed = 1;
    double maxSeconds = 0;
    size_t maxLen = 1 << 16;
    std::vector<Bytes> dict, corpus;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (Flag(a, "runs", v)) runs = std::stoll(v);
        else if (Flag(a, "seed", v)) seed = static_cast<uint32_t>(std::stoul(v));
        else if (Flag(a, "max_total_time", v)) maxSeconds = std::stod(v);
        else if (Flag(a, "max_len", v)) maxLen = std::stoul(v);
        else if (Flag(a, "dict", v)) dict = ReadDictionary(v);
        else if (Flag(a, "artifact_prefix", v)) std::snprintf(g_artifact, sizeof g_artifact, "%scrash-input", v.c_str());
        else if (!a.empty() && a[0] == '-') std::cerr << "fuzz: flag " << a << " is not known here; ignored\n";
        else inputs.push_back(a);
    }
    for (const std::string& in : inputs) {
        std::error_code ec;
        if (fs::is_directory(in, ec)) {
            std::vector<fs::path> files;
            for (auto& e : fs::directory_iterator(in, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());  // the same order every run
            for (auto& f : files) corpus.push_back(ReadAll(f));
        } else if (fs::is_regular_file(in, ec)) {
            corpus.push_back(ReadAll(in));
        } else {
            std::cerr << "fuzz: no seed file or folder " << in << "\n";
            return 2;
        }
    }
    if (corpus.empty()) corpus.push_back({});
    for (Bytes& b : corpus)
        if (b.size() > maxLen) b.resize(maxLen);

    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, OnSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveInput);
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    Mutator m(seed, maxLen, std::move(dict));
    long long done = 0;
    auto run = [&](const Bytes& b) {
        g_data = b.data();
        g_size = b.size();
        LLVMFuzzerTestOneInput(b.data(), b.size());
        ++done;
    };
    // Every seed once as it is, then mutations of them.
    for (const Bytes& b : corpus) run(b);
    Bytes input;
    while (done < runs && (maxSeconds <= 0 || (done % 64 != 0 || elapsed() < maxSeconds))) {
        input = corpus[m.Below(corpus.size())];
        m.Mutate(input, corpus);
        run(input);
    }
    std::cout << "fuzz: " << done << " inputs in " << elapsed() << " s, no crash (" << corpus.size()
              << " seeds, seed " << seed << ")\n";
    return 0;
}
