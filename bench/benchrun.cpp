// The benchmark driver: runs every benchmark program, prints the table of ratios, checks the targets.
#include "benchclock.h"
#include "childrun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ratio ceilings, except MEMORY_TARGET_MIB, which caps the extra MiB over the floor.
const double STARTUP_TARGET = 1.3;
const double MEMORY_TARGET_MIB = 8;
const double SMALL_DRAG_TARGET = 0.2;
const double INDEX_TARGET = 3;
const double INDEX_STRFILE_TARGET = 1;
const double SEARCH_TARGET = 10;
// Limit for work benchmarks only; start-up runs and the indexing run get 60 seconds.
const int CHILD_TIMEOUT_SECONDS = 300;

struct Program {
    std::string name;
    const char* path;
    std::vector<std::string> args;
    std::string directory; // empty: the driver's own
    bool checked;          // whether the targets apply
};

struct Row {
    std::string measure;
    std::string value;
    std::string target;
    std::string verdict;
};

// Rows accumulate in the order main measures them; AllMet decides the exit status and whether the
// work directory is deleted.
std::vector<Row> Table;
bool AllMet = true;
std::string WorkDirectory;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void AddRow(const std::string& measure, const std::string& value, const std::string& target, bool checked, bool met)
{
    if (checked && !met)
        AllMet = false;
    // Unchecked rows get an empty verdict and never clear AllMet, whatever met says.
    Table.push_back({measure, value, target, checked ? (met ? "met" : "MISSED") : ""});
}

void AddFailure(const std::string& measure, const std::string& why)
{
    AllMet = false;
    Table.push_back({measure, why, "", "FAILED"});
}

std::string LogFile(const std::string& name)
{
    // RunChild appends to the log, so every start-up run of one program adds to the same file.
    return WorkDirectory + "/" + name + ".log";
}

// Runs a work benchmark and collects its RESULT lines by key: ratio, then the two median times.
bool RunWork(const char* name, const char* path, const std::vector<std::string>& args,
             std::map<std::string, std::vector<double>>* results)
{
    std::fprintf(stderr, "  %s...\n", name);
    ChildRun run = RunChild(path, args, WorkDirectory, LogFile(name), CHILD_TIMEOUT_SECONDS);
    for (const std::string& line : run.lines) {
        std::istringstream words(line);
        std::string tag, key;
        double ratio, a, b;
        // Only "RESULT key ratio a b" lines count; a repeated key keeps the last one. Results are
        // kept even when the run then fails, so partial results still get rows.
        if (words >> tag >> key >> ratio >> a >> b && tag == "RESULT")
            (*results)[key] = {ratio, a, b};
    }
    if (!run.ok)
        std::fprintf(stderr, "  %s failed; see %s\n", name, LogFile(name).c_str());
    return run.ok;
}

std::string Times(const std::vector<double>& result)
{
    // Index 1 and 2 are the two median times in seconds, shown in ms: {0.15, 0.0003, 0.002} gives
    // " (0.3 vs 2 ms)".
    return Format(" (%.3g", result[1] * 1e3) + Format(" vs %.3g ms)", result[2] * 1e3);
}

void RatioRow(const std::map<std::string, std::vector<double>>& results, const std::string& key,
              const std::string& measure, double target, const std::string& targetText)
{
    auto found = results.find(key);
    if (found == results.end()) {
        AddFailure(measure, "not measured");
        return;
    }
    const std::vector<double>& result = found->second;
    // A target of 0 means the ratio is only reported.
    bool checked = target > 0;
    AddRow(measure, Format("%.3g", result[0]) + Times(result), targetText, checked, result[0] <= target);
}

struct FirstPaint {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
    int width = 0;
    int height = 0;
};

FirstPaint StartOnce(const char* name, const char* path, const std::vector<std::string>& args,
                     const std::string& directory)
{
    FirstPaint result;
    ChildRun run = RunChild(path, args, directory, LogFile(name), 60);
    for (const std::string& line : run.lines) {
        std::istringstream words(line);
        std::string tag;
        long long nanoseconds;
        long peakKiB;
        // Expects "FIRSTPAINT nanoseconds peakKiB width height"; ok is set only on such a line and
        // only if the child also exited with status 0.
        if (words >> tag >> nanoseconds >> peakKiB >> result.width >> result.height && tag == "FIRSTPAINT") {
            result.ok = run.ok;
            // The child's timestamp is on the same system-wide monotonic clock as startNs, taken
            // just before fork: 1.000e9 then 1.250e9 gives 0.25 s.
            result.seconds = (nanoseconds - run.startNs) / 1e9;
            result.peakMiB = peakKiB / 1024.0;
        }
    }
    if (!result.ok)
        std::fprintf(stderr, "  %s did not report its first paint; see %s\n", name, LogFile(name).c_str());
    return result;
}

void MeasureStartup(const Program& program, int rounds)
{
    std::fprintf(stderr, "  start-up of %s...\n", program.name.c_str());
    const char* name = program.name.c_str();
    const std::string& directory = program.directory;
    std::string startupMeasure = "Start-up to first paint: " + program.name + " / floor";
    std::string memoryMeasure = "Peak memory after start-up: " + program.name + " - floor";

    // The first run warms the caches and tells the frame size that the floor is to open.
    FirstPaint first = StartOnce(name, program.path, program.args, directory);
    if (!first.ok) {
        AddFailure(startupMeasure, "no first paint");
        AddFailure(memoryMeasure, "no first paint");
        return;
    }
    // The floor opens a frame of the program's measured size, so both paint the same area.
    std::vector<std::string> floorArgs = {std::to_string(first.width), std::to_string(first.height)};
    // Untimed warm-up run of the floor, matching the program's warm-up above.
    StartOnce("floor", BENCHFLOOR_PATH, floorArgs, directory);

    std::vector<double> ratios, programTimes, floorTimes, extraMiB, programMiB, floorMiB;
    for (int round = 0; round < rounds; ++round) {
        FirstPaint programRun, floorRun;
        if (round % 2 == 0) {
            floorRun = StartOnce("floor", BENCHFLOOR_PATH, floorArgs, directory);
            programRun = StartOnce(name, program.path, program.args, directory);
        } else {
            programRun = StartOnce(name, program.path, program.args, directory);
            floorRun = StartOnce("floor", BENCHFLOOR_PATH, floorArgs, directory);
        }
        // A failed round is dropped from every vector at once, keeping them aligned by round.
        if (!programRun.ok || !floorRun.ok)
            continue;
        ratios.push_back(programRun.seconds / floorRun.seconds);
        programTimes.push_back(programRun.seconds);
        floorTimes.push_back(floorRun.seconds);
        extraMiB.push_back(programRun.peakMiB - floorRun.peakMiB);
        programMiB.push_back(programRun.peakMiB);
        floorMiB.push_back(floorRun.peakMiB);
    }
    // At least half the rounds must succeed: of 11, 5 successes give 10 < 11 and fail, 6 pass.
    if (ratios.size() * 2 < static_cast<size_t>(rounds)) {
        AddFailure(startupMeasure, "too many failed runs");
        AddFailure(memoryMeasure, "too many failed runs");
        return;
    }

    double ratio = Median(ratios);
    AddRow(startupMeasure,
           Format("%.3g", ratio) + Format(" (%.0f", Median(programTimes) * 1e3) +
               Format(" vs %.0f ms)", Median(floorTimes) * 1e3),
           program.checked ? Format("<= %.1f", STARTUP_TARGET) : "", program.checked, ratio <= STARTUP_TARGET);
    // The memory verdict uses the median of per-round differences, while the x factor divides the
    // two separate medians.
    double extra = Median(extraMiB);
    AddRow(memoryMeasure,
           Format("%+.1f MiB", extra) + Format(" (%.1f", Median(programMiB)) + Format(" vs %.1f MiB", Median(floorMiB)) +
               Format(", x%.2f)", Median(programMiB) / Median(floorMiB)),
           program.checked ? Format("<= +%.0f MiB", MEMORY_TARGET_MIB) : "", program.checked,
           extra <= MEMORY_TARGET_MIB);
}

int EnvironmentInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    int number = value ? std::atoi(value) : 0;
    // A missing, non-numeric or non-positive value falls back: atoi("abc") is 0.
    return number > 0 ? number : fallback;
}

} // namespace

int main()
{
    int startupRounds = EnvironmentInt("BENCH_STARTUP_ROUNDS", 11);
    // Kept as a string because it is passed as the work programs' argument.
    std::string rounds = std::to_string(EnvironmentInt("BENCH_ROUNDS", 21));

    // A private home: no benchmark run reads or writes the user's settings and score files.
    char work[] = "/tmp/tebrinth-bench-XXXXXX";
    // mkdtemp fills in the XXXXXX inside the array itself, which is why it is a writable array.
    if (!mkdtemp(work)) {
        std::perror("mkdtemp");
        return 2;
    }
    WorkDirectory = work;
    // Every child inherits this HOME.
    setenv("HOME", work, 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    std::map<std::string, std::vector<double>> results;
    std::fprintf(stderr, "Running the benchmarks (work files in %s)...\n", work);
    // poem_work runs in WorkDirectory and leaves its collection there, which the last start-up
    // program needs.
    bool poemOk = RunWork("poem_work", POEM_WORK_PATH, {rounds}, &results);
    RunWork("card_work", CARD_WORK_PATH, {rounds}, &results);
    RunWork("mine_work", MINE_WORK_PATH, {rounds}, &results);

    // The poem viewer starts on an indexed collection, so that no first-run message stops it: the
    // collection users get, run as scripts/run.sh runs it, and the 600 poems of poem_work.
    std::string shipped = WorkDirectory + "/shipped";
    // Each step runs only if the one before succeeded; create_directory returns false if the
    // directory already exists.
    bool shippedOk = std::filesystem::create_directory(shipped) &&
                     std::filesystem::copy_file(SHIPPED_COLLECTION, shipped + "/pennavel.dat") &&
                     RunChild(POEM_WORK_PATH, {"index", "pennavel"}, shipped, LogFile("poem_index"), 60).ok;
    std::vector<Program> programs = {
        {"brisknell", BRISKNELL_STARTUP_PATH, {}, "", true},
        {"bombs", BOMBS_STARTUP_PATH, {}, "", true},
        {"pennavel", PENNAVEL_STARTUP_PATH, {}, shipped, true},
        {"pennavel on the 600 poems", PENNAVEL_STARTUP_PATH, {"bench"}, WorkDirectory, false},
    };
    for (const Program& program : programs) {
        // A program with no directory needs nothing; the shipped directory needs the copy and
        // index, WorkDirectory needs a successful poem_work.
        bool ready = program.directory.empty() || (program.directory == shipped ? shippedOk : poemOk);
        if (!ready) {
            AddFailure("Start-up to first paint: " + program.name, "no indexed collection");
            continue;
        }
        MeasureStartup(program, startupRounds);
    }

    // A missing key becomes a FAILED row, even for an unchecked measure.
    RatioRow(results, "card.drag.small", "Card drag step of 3 px / full Game::Redraw", SMALL_DRAG_TARGET,
             Format("<= %.1f", SMALL_DRAG_TARGET));
    RatioRow(results, "card.drag.large", "Card drag step of 80 px / full Game::Redraw", 0, "");
    RatioRow(results, "card.automove", "Double-click auto-move / full Game::Redraw", 0, "");
    RatioRow(results, "poem.index.read", "CompileIndex / read(2) of the collection", INDEX_TARGET,
             Format("<= %.0f", INDEX_TARGET));
    RatioRow(results, "poem.index.strfile", "CompileIndex / strfile -c '#'", INDEX_STRFILE_TARGET,
             Format("<= %.0f", INDEX_STRFILE_TARGET));
    RatioRow(results, "poem.load.read", "One LoadPoem / read(2) of the collection", 0, "");
    RatioRow(results, "poem.search.read", "SearchFile over the whole file / read(2)", SEARCH_TARGET,
             Format("<= %.0f", SEARCH_TARGET));
    RatioRow(results, "mine.uncover", "Uncover spreading over an empty Difficult board / DrawField", 0, "");

    std::printf("| Measure | Ratio (medians) | Target | |\n|---|---|---|---|\n");
    for (const Row& row : Table)
        std::printf("| %s | %s | %s | %s |\n", row.measure.c_str(), row.value.c_str(), row.target.c_str(),
                    row.verdict.c_str());
    std::printf("\nMedians of %d alternating start-up runs and %s alternating work runs.\n", startupRounds,
                rounds.c_str());
    if (AllMet) {
        std::printf("All targets met.\n");
        // The work directory is deleted only on full success; otherwise it stays for its logs.
        std::filesystem::remove_all(WorkDirectory);
        return 0;
    }
    std::printf("Some targets were missed or some benchmarks failed; logs are in %s.\n", work);
    return 1;
}
