// Writing an archive in memory against Python's zipfile writing the same members at the
// same compression level. Each side writes once per process, as the program does, and the
// best of several processes counts: a second archive in one process would find its
// memory already mapped. Usage: bench_archive <scratch directory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/ByteRange.h"
#include "common/ZipArchive.h"

namespace {

// Twenty members of 1200 KiB each, so each archive holds 20 × 1,228,800 = 24,576,000 bytes of
// input.
const int MEMBER_COUNT = 20;
const size_t MEMBER_SIZE = 1200 * 1024; // a 24 MB archive: the members barely compress
// Each side is started this many times and only its lowest time counts.
const int PROCESSES = 5;

struct Member {
    std::string name;
    std::string bytes;
};

// The members come from one xorshift state carried across all of them, so each member differs from
// the others but every call yields the same bytes; the child started with --write-once therefore
// archives exactly what writeInputs gave Python.
std::vector<Member> makeMembers()
{
    std::vector<Member> members;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < MEMBER_COUNT; ++i) {
        Member member;
        member.name = "member_" + std::to_string(i) + ".bin";
        member.bytes.resize(MEMBER_SIZE);
        for (char& byte : member.bytes) {
            // A 64-bit xorshift step with shifts 13, 7 and 17; the byte is bits 32 to 39 of the
            // new state, and these pseudo-random bytes are why deflate gains almost nothing.
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            byte = static_cast<char>(state >> 32);
        }
        members.push_back(member);
    }
    return members;
}

// Builds the whole archive in memory and returns its length, which main prints beside the length
// of Python's BytesIO image.
size_t writeArchive(const std::vector<Member>& members)
{
    Common::Compression::_ZipInMemoryFile file;
    zipFile writer = ZipOpenWriterInMemory(file);
    // A fixed modification time, so the members' headers do not depend on the clock.
    const time_t when = 1000000000;
    for (const Member& member : members) {
        // ByteRange takes a non-const pointer, hence the cast away from the string's const data.
        Common::ByteRange range{reinterpret_cast<unsigned char*>(const_cast<char*>(member.bytes.data())),
                                static_cast<unsigned>(member.bytes.size())};
        ZipAddMember(writer, member.name.c_str(), &when, range);
    }
    // The length is read only after the writer is closed, so it includes whatever the close
    // appends.
    ZipCloseWriter(writer);
    return file.getLength();
}

// The Python side loads every member listed in members.txt before it starts timing, then times
// only the writestr loop with process_time and prints "seconds bytes", the same form the
// --write-once child prints.
const char* const PYTHON = R"(
import io, os, sys, time, zipfile
directory = sys.argv[1]
with open(os.path.join(directory, 'members.txt')) as listing:
    names = listing.read().split()
members = []
for name in names:
    with open(os.path.join(directory, name), 'rb') as f:
        members.append((name, f.read()))
start = time.process_time()
image = io.BytesIO()
with zipfile.ZipFile(image, 'w', zipfile.ZIP_DEFLATED) as archive:
    for name, data in members:
        archive.writestr(name, data)
print(time.process_time() - start, len(image.getvalue()))
)";

// Gives false when the file could not be opened or the write failed, since both leave the stream
// not good.
bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// One file per member plus a listing with one name per line (Python splits it on whitespace), then
// the script; the first failed write stops it.
bool writeInputs(const std::string& directory, const std::vector<Member>& members)
{
    std::string listing;
    for (const Member& member : members) {
        if (!writeFile(directory + "/" + member.name, member.bytes))
            return false;
        listing += member.name + "\n";
    }
    return writeFile(directory + "/members.txt", listing) && writeFile(directory + "/zipbench.py", PYTHON);
}

// The best time the command reports ("seconds bytes") over several processes; negative
// when a run failed.
double bestOfProcesses(const std::string& command, size_t& size)
{
    double best = -1;
    for (int i = 0; i < PROCESSES; ++i) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        double seconds = -1;
        unsigned long long bytes = 0;
        // Both fields must parse and the process must exit with 0; otherwise the whole measurement
        // becomes -1, even after earlier good runs.
        const bool read = std::fscanf(pipe, "%lf %llu", &seconds, &bytes) == 2;
        if (::pclose(pipe) != 0 || !read)
            return -1;
        // Every run writes the same archive, so keeping the last run's size is enough.
        size = static_cast<size_t>(bytes);
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // The child mode started by bestOfProcesses: it makes the members itself, times a single
    // writeArchive and prints "seconds bytes" for the parent to read.
    if (argc == 2 && std::string(argv[1]) == "--write-once") {
        const std::vector<Member> members = makeMembers();
        size_t size = 0;
        const double seconds = Bench::bestSeconds(1, [&] { size = writeArchive(members); });
        std::printf("%f %zu\n", seconds, size);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <scratch directory>\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    if (!writeInputs(directory, makeMembers())) {
        std::fprintf(stderr, "cannot write the members to %s\n", directory.c_str());
        return 1;
    }
    size_t ours = 0, theirs = 0;
    // The program starts itself again through the shell, with its path in single quotes.
    const double seconds = bestOfProcesses("'" + std::string(argv[0]) + "' --write-once", ours);
    const double python = bestOfProcesses("python3 '" + directory + "/zipbench.py' '" + directory + "'", theirs);
    // A zero time is rejected along with a failure, since report could not form a ratio from it.
    if (seconds <= 0 || python <= 0) {
        std::fprintf(stderr, "a writing run failed\n");
        return 1;
    }
    std::printf("archive of %d members: %zu bytes here, %zu bytes from Python\n", MEMBER_COUNT, ours, theirs);
    // Passes when our time is at most 1.2 times Python's; for example 0.30 s against 0.27 s gives
    // 1.11, which is ok.
    return Bench::report("archive writing vs Python zipfile", seconds, python, 1.2) ? 0 : 1;
}
