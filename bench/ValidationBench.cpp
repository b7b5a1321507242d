// Validating a report archive whose checksum member lists many members, against `unzip -t`
// testing the same archive: each side is a process of its own, timed whole (wall time, and the
// processor time the kernel charges to it), best of several runs. Validation reads every listed
// member once, as `unzip -t` does, so it should take no longer.
//
//     bench_validation <scratch directory> [members]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <zlib.h>

#include "bench/BenchTiming.h"
#include "common/ByteRange.h"
#include "common/ZipArchive.h"
#include "report/library/ReportLibrary.h"

namespace {

const unsigned DEFAULT_MEMBERS = 10000;
const int RUNS = 7;
const double TARGET = 1.0;

struct ProcessTimes {
    double wall = -1;
    double processor = -1;
};

Common::ByteRange rangeOf(const std::string& bytes)
{
    return Common::ByteRange{reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                             static_cast<unsigned>(bytes.size())};
}

// A few hundred bytes of text that differ from member to member, as report members do.
std::string memberText(unsigned index)
{
    std::string text;
    for (unsigned line = 0; line < 8; ++line)
        text += "member " + std::to_string(index) + " line " + std::to_string(line) + ": value " +
                std::to_string((index * 2654435761u) ^ line) + "\r\n";
    return text;
}

// The archive as the report writer lays it out: the members, then the checksum member that
// lists each with its length and Adler-32.
bool writeArchive(const std::string& path, unsigned members)
{
    // Each member's compressor takes a quarter megabyte: keep it in the heap rather than
    // handing it back to the system ten thousand times (setup only, never timed).
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    Common::Compression::_ZipInMemoryFile image;
    zipFile writer = ZipOpenWriterInMemory(image);
    if (!writer)
        return false;
    const time_t when = 1000000000;
    std::string checksums;
    bool ok = true;
    for (unsigned index = 0; index < members && ok; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "member_%05u.txt", index);
        const std::string text = memberText(index);
        const uLong adler = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                                    static_cast<uInt>(text.size()));
        char line[80];
        std::snprintf(line, sizeof line, "%s:%08X:%08X;\r\n", name, static_cast<unsigned>(text.size()),
                      static_cast<unsigned>(adler));
        checksums += line;
        ok = ZipAddMember(writer, name, &when, rangeOf(text)) == ZIP_OK;
    }
    ok = ok && ZipAddMember(writer, "report.checksum", &when, rangeOf(checksums)) == ZIP_OK;
    if (ZipCloseWriter(writer) != ZIP_OK || !ok)
        return false;
    std::string bytes;
    image.copyImage(bytes);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// Runs the command to its end; false unless it exited with 0.
bool timeProcess(char* const argv[], ProcessTimes& times)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return false;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.processor = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void keepBest(const ProcessTimes& times, ProcessTimes& best)
{
    if (best.wall < 0 || times.wall < best.wall)
        best.wall = times.wall;
    if (best.processor < 0 || times.processor < best.processor)
        best.processor = times.processor;
}

// The two sides take turns, so that a busy moment of the machine falls on both alike.
bool bestOfTurns(char* const ours[], char* const theirs[], ProcessTimes& ourBest, ProcessTimes& theirBest)
{
    for (int run = 0; run < RUNS; ++run) {
        ProcessTimes mine, other;
        if (!timeProcess(ours, mine) || !timeProcess(theirs, other))
            return false;
        keepBest(mine, ourBest);
        keepBest(other, theirBest);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--validate-once")
        return static_cast<int>(YLMSDL::ValidateReportFile(argv[2]).status);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <scratch directory> [members]\n", argv[0]);
        return 2;
    }
    const unsigned members = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : DEFAULT_MEMBERS;
    std::string archive = std::string(argv[1]) + "/validation.zip";
    if (!writeArchive(archive, members)) {
        std::fprintf(stderr, "cannot write %s\n", archive.c_str());
        return 1;
    }
    std::string self = argv[0], option = "--validate-once", unzip = "unzip", quiet = "-tqq";
    char* const ours[] = {&self[0], &option[0], &archive[0], nullptr};
    char* const theirs[] = {&unzip[0], &quiet[0], &archive[0], nullptr};
    ProcessTimes validation, tested;
    if (!bestOfTurns(ours, theirs, validation, tested)) {
        std::fprintf(stderr, "a run failed: the archive did not validate, or unzip -t refused it\n");
        return 1;
    }
    std::printf("archive of %u listed members\n", members);
    const bool wall = Bench::report("validation vs unzip -t, wall", validation.wall, tested.wall, TARGET);
    const bool processor =
        Bench::report("validation vs unzip -t, processor", validation.processor, tested.processor, TARGET);
    return wall && processor ? 0 : 1;
}
