// Poem viewer work benchmark on a generated collection of 600 poems of about 9 KB each: CompileIndex,
// one LoadPoem and a SearchFile over the whole file, each against one read(2) of the file in 64 KiB
// blocks; and CompileIndex against strfile -c '#' on the same collection.
#include "benchclock.h"

#include "collection.h"
#include "messagebox.h"
#include "search.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* const STEM = "bench";
const int POEMS = 600;
const int POEM_BYTES = 9000;
const size_t BLOCK_SIZE = 64 * 1024;
// Built from lower-case letters that never occur in the generated text, so the scan reads to the end.
const char* const ABSENT_TEXT = "qxzqj";

int NoMessageBox(const wxString&, const wxString&, long, wxWindow*)
{
    return wxOK;
}

// A fixed generator of its own, so that every run gets the same collection.
unsigned NextNumber(unsigned* state)
{
    *state = *state * 1103515245u + 12345u;
    return (*state >> 16) & 0x7fff;
}

std::string Word(unsigned* state)
{
    static const char* const SYLLABLES[] = {"an", "be", "cor", "dim", "el", "fa", "gor", "hul", "in", "lo",
                                            "mer", "nor", "o", "pel", "ri", "sen", "ta", "un", "ve", "wyn"};
    std::string word;
    int syllables = 1 + NextNumber(state) % 3;
    for (int i = 0; i < syllables; ++i)
        word += SYLLABLES[NextNumber(state) % 20];
    return word;
}

// Poems separated by lines of '#', with a title, an author and a page break in each; the last poem
// has no separator after it, so the index gets exactly 600 entries.
std::string Collection()
{
    unsigned state = 1;
    std::string text;
    for (int poem = 0; poem < POEMS; ++poem) {
        size_t start = text.size();
        text += "@T " + Word(&state) + " " + Word(&state) + "\n@A " + Word(&state) + "\n";
        int line = 0;
        while (text.size() - start < POEM_BYTES) {
            std::string verse = Word(&state);
            while (verse.size() < 40)
                verse += " " + Word(&state);
            text += verse + "\n";
            if (++line % 40 == 0)
                text += "@P\n";
            else if (line % 8 == 0)
                text += "\n";
        }
        if (poem + 1 < POEMS)
            text += "#\n";
    }
    return text;
}

bool WriteFile(const std::string& name, const std::string& text)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

void ReadInBlocks(const std::string& name)
{
    static char block[BLOCK_SIZE];
    int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    while (read(fd, block, sizeof block) > 0) {
    }
    close(fd);
}

std::string FindStrfile()
{
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/usr/games";
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(':', begin);
        if (end == std::string::npos)
            end = path.size();
        std::string candidate = path.substr(begin, end - begin) + "/strfile";
        if (end > begin && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return std::string();
}

// Wall time of one strfile run, or a negative number when it failed.
double TimeStrfile(const std::string& strfile, const std::string& source, const std::string& output)
{
    std::vector<std::string> args = {strfile, "-s", "-c", "#", source, output};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::int64_t start = MonotonicNanoseconds();
    pid_t pid;
    if (posix_spawn(&pid, strfile.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = (MonotonicNanoseconds() - start) / 1e9;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// CompileIndex against the work strfile does on the collection: its run on the collection less its
// run on an empty file, which is what starting the program costs it. Rounds rotate the order.
bool CompareWithStrfile(const std::string& strfile, int rounds)
{
    const std::string empty = "empty.txt";
    if (!WriteFile(empty, ""))
        return false;
    std::string source = std::string(STEM) + ".dat";
    std::vector<double> ratios, ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        double compile = 0, full = 0, bare = 0;
        for (int step = 0; step < 3; ++step) {
            switch ((round + step) % 3) {
            case 0: {
                std::int64_t start = MonotonicNanoseconds();
                CompileIndex();
                compile = (MonotonicNanoseconds() - start) / 1e9;
                break;
            }
            case 1:
                full = TimeStrfile(strfile, source, "bench.str");
                break;
            default:
                bare = TimeStrfile(strfile, empty, "empty.str");
                break;
            }
        }
        if (full < 0 || bare < 0)
            return false;
        double work = full - bare;
        if (work <= 0)
            continue;
        ratios.push_back(compile / work);
        ours.push_back(compile);
        theirs.push_back(work);
    }
    if (ratios.empty())
        return false;
    PrintResult("poem.index.strfile", Median(ratios), Median(ours), Median(theirs));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SetPoemMessageBox(NoMessageBox);
    // "index STEM": only builds the index of that collection, for the start-up runs.
    if (argc == 3 && std::string(argv[1]) == "index") {
        DataStem = argv[2];
        IndexStem = argv[2];
        return CompileIndex() ? 0 : 1;
    }

    int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    std::string dataName = std::string(STEM) + ".dat";
    if (!WriteFile(dataName, Collection())) {
        std::perror(dataName.c_str());
        return 1;
    }
    AllocatePoemText();
    DataStem = STEM;
    IndexStem = STEM;

    Operation blockRead{[&] { ReadInBlocks(dataName); }};
    Operation compile{[] { CompileIndex(); }};
    double aSeconds, bSeconds, ratio;
    ratio = CompareMedian(compile, blockRead, rounds, &aSeconds, &bSeconds);
    PrintResult("poem.index.read", ratio, aSeconds, bSeconds);
    if (PoemCount != POEMS) {
        std::fprintf(stderr, "the index holds %d poems, not %d\n", PoemCount, POEMS);
        return 1;
    }

    Operation load{[] { LoadPoem(STEM, PoemIndex[POEMS / 2]); }};
    ratio = CompareMedian(load, blockRead, rounds, &aSeconds, &bSeconds);
    PrintResult("poem.load.read", ratio, aSeconds, bSeconds);

    Operation search{[] {
                         if (SearchFile() != -1)
                             std::fprintf(stderr, "the search found the absent text\n");
                     },
                     [] {
                         ResetSearch();
                         SearchString = ABSENT_TEXT;
                     }};
    ratio = CompareMedian(search, blockRead, rounds, &aSeconds, &bSeconds);
    PrintResult("poem.search.read", ratio, aSeconds, bSeconds);

    std::string strfile = FindStrfile();
    if (strfile.empty()) {
        std::fprintf(stderr, "strfile not found (Debian package fortune-mod)\n");
        return 1;
    }
    if (!CompareWithStrfile(strfile, rounds)) {
        std::fprintf(stderr, "strfile failed\n");
        return 1;
    }
    return 0;
}
