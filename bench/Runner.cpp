// Runs each tool on each benchmark file, interleaved run by run after a warm-up,
// and prints the median wall time and peak resident memory of each whole
// process with its ratio to the floor, and the cost per megapixel.
//
//   tarvix_bench_run CORPUS-FOLDER [runs]
//                    [file-filter | pack | small | thumb | many | rerun | surfaces | resize]
//
// Then, when the corpus has its "pack/" folder, the whole folder converted by
// tarvix with one job and with one per core, and by ImageMagick's mogrify; and
// with "small/", its 1,000 small textures by tarvix against the floor once per
// file, with the cost per file beyond its decode and encode; and with "thumb/",
// 256-pixel thumbnails of a 4096² texture with and without mip levels against
// converting the same file; and with "many/", 300 whole-picture conversions at
// 2 to 256 jobs, their peak memory against two jobs'; and with "rerun/", a
// re-run with --existing=newer against the first run; and with "surfaces/",
// every surface of a cube against one face, and the tone curves of a sky; and
// a resize alone of the 4096² DXT5 with each filter against TARVIX_BENCH_BEFORE.
//
// Tools: the floor (bench/Floor.cpp), tarvix with the defaults, tarvix with a
// typical edit set, tarvix with a frame alone, ImageMagick's convert and
// OpenImageIO's oiiotool (skipped when not installed); with
// TARVIX_BENCH_BEFORE=PROGRAM, an earlier build's default, frame and edit runs too. Quote the
// ratios: the machine is shared and noisy. Every measured run is started by tarvix_bench_spawn
// (bench/Spawn.c), so a peak is the tool's own and the wall time is read to the microsecond.

#include "TestSupport.h"
#include <QElapsedTimer>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

using namespace tarvix::test;

namespace {

struct Tool {
    QString name;
    QString program;
    std::function<QStringList(const QString& in, const QString& out)> args;
};

struct Sample {
    double ms;
    double mib;
};

QString gSpawn; // tarvix_bench_spawn beside this program

// One run of a tool through the spawn helper: wall time to the microsecond and
// a peak memory that is the tool's own, not this runner's.
struct Measured {
    int exitCode = -1;
    double ms = 0;
    double mib = 0;
};

Measured Measure(const QString& program, const QStringList& args, const QString& cwd,
                 const std::map<QString, QString>& env) {
    const ProcessResult r = RunProgram(gSpawn, QStringList{program} + args, cwd, env);
    Measured m;
    const QString marker = QStringLiteral("tarvix_bench_spawn: ");
    const qsizetype at = r.err.lastIndexOf(marker);
    if (at < 0) return m;
    const QStringList fields = r.err.mid(at + marker.size()).split(' ', Qt::SkipEmptyParts);
    if (fields.size() < 3) return m;
    m.ms = fields[0].toDouble() / 1000.0;
    m.mib = fields[1].toDouble() / 1024.0;
    m.exitCode = fields[2].trimmed().toInt();
    return m;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int SideOf(const QString& name) {
    const QString digits = QFileInfo(name).baseName().section('_', -1);
    return digits.toInt();
}

// Every texture below a folder, sorted.
QStringList TexturesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {"*.dds"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The texture pack as a whole: files per second of each tool, runs interleaved.
void RunFolderBench(const QString& pack, int runs, const std::map<QString, QString>& env,
                    const QString& work) {
    const QStringList files = TexturesBelow(pack);
    if (files.isEmpty()) return;
    const QString out = work + "/pack-out";
    struct Entry {
        QString name, program;
        QStringList args;
    };
    std::vector<Entry> entries = {
        {"tarvix --jobs=1", TarvixBinary(), {"-q", "-i", pack, "-o", out, "--jobs=1"}},
        {"tarvix --jobs=2", TarvixBinary(), {"-q", "-i", pack, "-o", out, "--jobs=2"}},
    };
    const QString mogrify = QStandardPaths::findExecutable("mogrify");
    if (!mogrify.isEmpty())
        entries.push_back({"mogrify", mogrify,
                           QStringList{"-path", out, "-format", "jpg", "-quality", "95",
                                       "-sampling-factor", "1x1"} +
                               files});
    std::map<QString, std::vector<double>> ms, mib;
    std::map<QString, bool> failed;
    for (int round = -1; round < runs; ++round) {
        for (size_t k = 0; k < entries.size(); ++k) {
            const Entry& e = entries[(k + size_t(std::max(0, round))) % entries.size()];
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            const Measured r = Measure(e.program, e.args, work, env);
            if (r.exitCode != 0) failed[e.name] = true;
            if (round >= 0) {
                ms[e.name].push_back(r.ms);
                mib[e.name].push_back(r.mib);
            }
        }
    }
    std::printf("\nfolder of %lld 1024x1024 DXT5 textures in subfolders, %d processors online\n"
                "  %-16s %9s %9s %9s %12s\n",
                static_cast<long long>(files.size()), int(::sysconf(_SC_NPROCESSORS_ONLN)), "tool",
                "wall ms", "peak MiB", "files/s", "vs --jobs=1");
    const double serial = Median(ms["tarvix --jobs=1"]);
    for (const Entry& e : entries) {
        if (failed[e.name]) {
            std::printf("  %-16s %9s\n", qPrintable(e.name), "fails");
            continue;
        }
        const double m = Median(ms[e.name]);
        std::printf("  %-16s %9.1f %9.1f %9.1f %11.2fx\n", qPrintable(e.name), m,
                    Median(mib[e.name]), m > 0 ? 1000.0 * double(files.size()) / m : 0.0,
                    m > 0 ? serial / m : 0.0);
    }
}

// A folder of many small textures: the default run against the floor once per
// file, and what each file costs beyond its decode and encode.
void RunSmallFolderBench(const QString& folder, int runs, const std::map<QString, QString>& env,
                         const QString& work, const QString& benchFolder) {
    const QString floor = benchFolder + "/tarvix_floor";
    const QStringList files = TexturesBelow(folder);
    if (files.isEmpty()) return;
    const QString out = work + "/small-out";
    std::vector<double> folderMs, serialMs, floorMs;
    for (int round = -1; round < runs; ++round) {
        for (const char* jobs : {"", "--jobs=1"}) {
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            QStringList args{"-q", "-i", folder, "-o", out};
            if (*jobs) args << jobs;
            const Measured r = Measure(TarvixBinary(), args, work, env);
            if (round >= 0) (*jobs ? serialMs : folderMs).push_back(r.ms);
        }
    }
    // The floor once per file, all files, twice (the first warms the caches).
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& file : files)
            RunProgram(floor, {file, work + "/floor.jpg"}, work, env);
        if (round == 1) floorMs.push_back(double(timer.elapsed()));
    }
    const double n = double(files.size());
    const double folderRun = Median(folderMs), serialRun = Median(serialMs);
    // In a process of its own: this one's memory would count in every child's peak.
    const ProcessResult measured =
        RunProgram(benchFolder + "/tarvix_bench_in_memory", {folder}, work, env);
    const double inProcess = measured.out.trimmed().toDouble();
    std::printf("\nfolder of %lld 256x256 textures (DXT1, DXT5, BC7 in turn), %d processors "
                "online\n  %-26s %9s %11s %10s\n",
                static_cast<long long>(files.size()), int(::sysconf(_SC_NPROCESSORS_ONLN)), "run",
                "wall ms", "ms per file", "vs floor");
    const double floorRun = floorMs.empty() ? 0 : floorMs.front();
    auto row = [&](const char* name, double ms) {
        std::printf("  %-26s %9.0f %11.2f %9.2fx\n", name, ms, ms / n,
                    floorRun > 0 ? ms / floorRun : 0.0);
    };
    row("tarvix (default jobs)", folderRun);
    row("tarvix --jobs=1", serialRun);
    row("floor, once per file", floorRun);
    std::printf("  decode + encode in memory: %.2f ms per file; beyond it, per file at --jobs=1: "
                "%.2f ms\n",
                inProcess, serialRun / n - inProcess);
}

// Thumbnails of 256 pixels against the default conversion of the same file,
// interleaved.
void RunThumbnailBench(const QString& folder, int runs, const std::map<QString, QString>& env,
                       const QString& work) {
    QDir().mkpath(work + "/thumb-out");
    for (const char* name : {"dxt5_4096_mips.dds", "dxt5_4096.dds"}) {
        const QString in = folder + "/" + name;
        if (!QFileInfo::exists(in)) continue;
        std::vector<double> ms[2], mib[2];
        for (int round = -1; round < runs; ++round)
            for (int k = 0; k < 2; ++k) {
                const QStringList args =
                    k == 0 ? QStringList{"--thumbnail", "256", in, work + "/thumb.png"}
                           : QStringList{"-q", "-i", in, "-o", work + "/thumb-out"};
                const Measured r = Measure(TarvixBinary(), args, work, env);
                if (round >= 0 && r.exitCode == 0) {
                    ms[k].push_back(r.ms);
                    mib[k].push_back(r.mib);
                }
            }
        const double convertMs = Median(ms[1]), convertMib = Median(mib[1]);
        std::printf("\n%s: thumbnail of 256 against converting it\n  %-22s %9s %9s %10s %10s\n",
                    name, "run", "wall ms", "peak MiB", "wall/conv", "mem/conv");
        const char* rows[] = {"tarvix --thumbnail 256", "tarvix (default)"};
        for (int k = 0; k < 2; ++k)
            std::printf("  %-22s %9.1f %9.1f %10.2f %10.2f\n", rows[k], Median(ms[k]),
                        Median(mib[k]), convertMs > 0 ? Median(ms[k]) / convertMs : 0.0,
                        convertMib > 0 ? Median(mib[k]) / convertMib : 0.0);
    }
}

} // namespace

// A run of many whole-picture conversions (a flip) at more jobs than
// processors: its peak memory against two jobs', runs interleaved. Whole
// pictures take a place of the run's budget, so the peak must stay near.
void RunManyJobsBench(const QString& folder, int runs, const std::map<QString, QString>& env,
                      const QString& work) {
    const QStringList files = TexturesBelow(folder);
    if (files.isEmpty()) return;
    const QString out = work + "/many-out";
    const int processors = int(::sysconf(_SC_NPROCESSORS_ONLN));
    const QList<int> jobs = {2, processors, 16, 64, 256};
    std::map<int, std::vector<double>> ms, mib;
    for (int round = -1; round < runs; ++round)
        for (int j : jobs) {
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            const Measured r = Measure(TarvixBinary(),
                                       {"-q", "-i", folder, "-o", out, "--flip-vertical",
                                        QStringLiteral("--jobs=%1").arg(j)},
                                       work, env);
            if (round >= 0 && r.exitCode == 0) ms[j].push_back(r.ms), mib[j].push_back(r.mib);
        }
    std::printf("\n%lld textures of 2048² flipped (whole pictures), %d processors online\n"
                "  %-10s %9s %9s %12s\n",
                static_cast<long long>(files.size()), processors, "jobs", "wall ms", "peak MiB",
                "peak/2 jobs");
    const double base = Median(mib[2]);
    for (int j : jobs) {
        const double peak = Median(mib[j]);
        std::printf("  %-10d %9.0f %9.1f %11.2fx\n", j, Median(ms[j]), peak,
                    base > 0 ? peak / base : 0.0);
    }
}

// A folder converted, then converted again with --existing=newer over
// unchanged textures: the re-run touches no output and reads no texture.
void RunRerunBench(const QString& folder, int runs, const std::map<QString, QString>& env,
                   const QString& work) {
    const QStringList files = TexturesBelow(folder);
    if (files.isEmpty()) return;
    const QString out = work + "/rerun-out";
    std::vector<double> first, again;
    bool untouched = true;
    for (int round = -1; round < runs; ++round) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        const QStringList args{"-q", "-i", folder, "-o", out};
        const Measured a = Measure(TarvixBinary(), args, work, env);
        QMap<QString, QDateTime> times;
        QDirIterator it(out, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString jpg = it.next();
            times.insert(jpg, QFileInfo(jpg).lastModified());
        }
        const Measured b =
            Measure(TarvixBinary(), args + QStringList{"--existing=newer"}, work, env);
        for (auto t = times.constBegin(); t != times.constEnd(); ++t)
            untouched = untouched && QFileInfo(t.key()).lastModified() == t.value();
        if (round >= 0 && a.exitCode == 0 && b.exitCode == 0)
            first.push_back(a.ms), again.push_back(b.ms);
    }
    const double f = Median(first), g = Median(again);
    std::printf("\n%lld textures of 256², converted, then again with --existing=newer\n"
                "  first run %.0f ms, re-run %.0f ms (%.3fx); outputs touched by the re-run: %s\n",
                static_cast<long long>(files.size()), f, g, f > 0 ? g / f : 0.0,
                untouched ? "none" : "SOME");
}

// Every surface of a 2048² cube with its full chain (72 pictures) against one
// face, streamed and with an edit that holds the whole picture: the peak must
// stay that of one surface. And the tone curves of a 2048² high-range sky
// against the plain clamp: Reinhard's first pass keeps nothing.
void RunSurfacesBench(const QString& folder, int runs, const std::map<QString, QString>& env,
                      const QString& work) {
    const QString cube = folder + "/cube_2048_mips.dds", sky = folder + "/hdr_2048.dds";
    if (!QFileInfo::exists(cube) || !QFileInfo::exists(sky)) return;
    const QString out = work + "/surfaces-out";
    struct Row {
        const char* name;
        QString input;
        QStringList options;
    };
    const Row rows[] = {
        {"one face", cube, {}},
        {"every surface (72)", cube, {"--dds-surfaces=all"}},
        {"one face, flipped", cube, {"--flip-vertical"}},
        {"every surface, flipped", cube, {"--dds-surfaces=all", "--flip-vertical"}},
        {"sky, clamp", sky, {}},
        {"sky, clamp +1 stop", sky, {"--dds-exposure=1"}},
        {"sky, reinhard", sky, {"--dds-hdr=reinhard"}},
        {"sky, filmic", sky, {"--dds-hdr=filmic"}},
        {"sky, reinhard, flipped", sky, {"--dds-hdr=reinhard", "--flip-vertical"}},
        {"sky, clamp, flipped", sky, {"--flip-vertical"}},
    };
    std::map<int, std::vector<double>> ms, mib;
    for (int round = -1; round < runs; ++round)
        for (int k = 0; k < int(std::size(rows)); ++k) {
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            const Measured m = Measure(
                TarvixBinary(), QStringList{"-q", "-i", rows[k].input, "-o", out} + rows[k].options,
                work, env);
            if (round >= 0 && m.exitCode == 0) ms[k].push_back(m.ms), mib[k].push_back(m.mib);
        }
    std::printf("\nSurfaces and tone curves (2048²)\n  %-24s %9s %9s\n", "run", "wall ms",
                "peak MiB");
    for (int k = 0; k < int(std::size(rows)); ++k)
        std::printf("  %-24s %9.0f %9.1f\n", rows[k].name, Median(ms[k]), Median(mib[k]));
}

// A resize alone, 4096² to 2048², with each filter: this build against an
// earlier one (TARVIX_BENCH_BEFORE), interleaved.
void RunResizeBench(const QString& corpus, int runs, const std::map<QString, QString>& env,
                    const QString& work) {
    const QString input = corpus + "/dxt5_4096.dds";
    if (!QFileInfo::exists(input)) return;
    const QString before = qEnvironmentVariable("TARVIX_BENCH_BEFORE");
    QStringList programs{TarvixBinary()};
    if (!before.isEmpty()) programs << before;
    const char* filters[] = {"box", "bilinear", "bspline", "bicubic", "catmullrom", "lanczos"};
    const QString out = work + "/resize-out";
    std::map<std::pair<int, int>, std::vector<double>> ms, mib;
    for (int round = -1; round < runs; ++round)
        for (int f = 0; f < int(std::size(filters)); ++f)
            for (int p = 0; p < programs.size(); ++p) {
                QDir(out).removeRecursively();
                QDir().mkpath(out);
                const Measured m =
                    Measure(programs[p],
                            {"-q", "-i", input, "-o", out, "--width=50", "--width-unit=percent",
                             "--height=50", "--height-unit=percent",
                             QStringLiteral("--resize-algorithm=") + filters[f]},
                            work, env);
                if (round >= 0 && m.exitCode == 0)
                    ms[{f, p}].push_back(m.ms), mib[{f, p}].push_back(m.mib);
            }
    std::printf("\nResize alone, 4096² to 2048²\n  %-12s %9s %9s %11s %11s %7s\n", "filter",
                "wall ms", "peak MiB", "before ms", "before MiB", "ratio");
    for (int f = 0; f < int(std::size(filters)); ++f) {
        const double now = Median(ms[{f, 0}]);
        const double then = programs.size() > 1 ? Median(ms[{f, 1}]) : 0.0;
        std::printf("  %-12s %9.1f %9.1f %11.1f %11.1f %7.2f\n", filters[f], now,
                    Median(mib[{f, 0}]), then, programs.size() > 1 ? Median(mib[{f, 1}]) : 0.0,
                    then > 0 ? now / then : 0.0);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER [runs] [file-filter]\n", argv[0]);
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(5, atoi(argv[2])) : 5;
    const QString filter = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString benchFolder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    gSpawn = benchFolder + "/tarvix_bench_spawn";
    QTemporaryDir work;
    QDir(work.path()).mkpath("runtime");
    QFile::setPermissions(work.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::map<QString, QString> env = {{"XDG_RUNTIME_DIR", work.path() + "/runtime"},
                                            {"XDG_CONFIG_HOME", work.path() + "/config"},
                                            {"HOME", work.path()}};

    std::vector<Tool> tools;
    tools.push_back(
        {"floor", benchFolder + "/tarvix_floor", [](const QString& in, const QString& out) {
             return QStringList{in, out};
         }});
    // tarvix writing out, with further options.
    const auto tarvix = [](QStringList options) {
        return [options](const QString& in, const QString& out) {
            return QStringList{"-q",
                               "-i",
                               in,
                               "-o",
                               QFileInfo(out).path(),
                               "--filename-mask=" + QFileInfo(out).fileName()} +
                   options;
        };
    };
    const QStringList frame{"--fr-solid-left=16", "--fr-solid-right=16", "--fr-solid-top=16",
                            "--fr-solid-bottom=16", "--fr-solid-left-color=FF8000"};
    tools.push_back({"tarvix", TarvixBinary(), tarvix({})});
    const auto edits = tarvix(
        QStringList{"--width=50", "--width-unit=percent", "--height=50", "--height-unit=percent"} +
        frame +
        QStringList{"--wm-text=Orvella %width%x%height%", "--wm-font=DejaVu Sans",
                    "--wm-font-size=24", "--wm-back-opacity=128"});
    tools.push_back({"tarvix+edits", TarvixBinary(), edits});
    // A frame alone: painted on the streamed strips, without the image
    // library or the drawing library.
    const auto frameOnly = tarvix(frame);
    tools.push_back({"tarvix+frame", TarvixBinary(), frameOnly});
    // An earlier build measured in the same run, interleaved with this one.
    const QString before = qEnvironmentVariable("TARVIX_BENCH_BEFORE");
    if (!before.isEmpty()) {
        tools.push_back({"before", before, tools[1].args});
        tools.push_back({"before+frame", before, frameOnly});
        tools.push_back({"before+edits", before, edits});
    }
    const QString convert = QStandardPaths::findExecutable("convert");
    if (!convert.isEmpty())
        tools.push_back({"convert", convert, [](const QString& in, const QString& out) {
                             return QStringList{in,    "-quality", "95", "-sampling-factor",
                                                "1x1", out};
                         }});
    const QString oiiotool = QStandardPaths::findExecutable("oiiotool");
    if (!oiiotool.isEmpty())
        tools.push_back(
            {"oiiotool", oiiotool, [](const QString& in, const QString& out) {
                 return QStringList{
                     in,      "--ch",          "R,G,B",   "--attrib", "jpeg:subsampling",
                     "4:4:4", "--compression", "jpeg:95", "-o",       out};
             }});

    QStringList files = QDir(corpus).entryList({"*.dds"}, QDir::Files, QDir::Name);
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return std::pair(a.section('_', 0, 0), SideOf(a)) <
               std::pair(b.section('_', 0, 0), SideOf(b));
    });
    std::printf("%d runs per tool and file, interleaved after one warm-up; medians.\n", runs);
    // ms per megapixel by tool and file, for the growth table.
    std::map<QString, std::map<QString, double>> perMegapixel;
    for (const QString& file : files) {
        if (!filter.isEmpty() && !file.contains(filter)) continue;
        const QString in = corpus + "/" + file;
        const int side = SideOf(file);
        const double megapixels = double(side) * side / 1e6;
        std::map<QString, std::vector<Sample>> samples;
        std::map<QString, bool> failed;
        for (int round = -1; round < runs; ++round) {
            for (size_t k = 0; k < tools.size(); ++k) {
                const Tool& tool = tools[(k + size_t(std::max(0, round))) % tools.size()];
                if (failed[tool.name]) continue;
                const QString out = work.path() + "/" + tool.name + ".jpg";
                QFile::remove(out);
                const Measured r = Measure(tool.program, tool.args(in, out), work.path(), env);
                if (r.exitCode != 0 || !QFileInfo(out).exists()) {
                    failed[tool.name] = true;
                    continue;
                }
                if (round >= 0) samples[tool.name].push_back({r.ms, r.mib});
            }
        }
        std::printf("\n%s (%.1f MP)\n  %-14s %9s %9s %10s %10s %9s\n", qPrintable(file), megapixels,
                    "tool", "wall ms", "peak MiB", "wall/floor", "mem/floor", "ms/MP");
        std::vector<double> floorMs, floorMib;
        for (const Sample& s : samples["floor"])
            floorMs.push_back(s.ms), floorMib.push_back(s.mib);
        const double fMs = Median(floorMs), fMib = Median(floorMib);
        for (const Tool& tool : tools) {
            if (failed[tool.name]) {
                std::printf("  %-14s %9s\n", qPrintable(tool.name), "fails");
                continue;
            }
            std::vector<double> ms, mib;
            for (const Sample& s : samples[tool.name])
                ms.push_back(s.ms), mib.push_back(s.mib);
            const double m = Median(ms), r = Median(mib);
            perMegapixel[tool.name][file] = m / megapixels;
            std::printf("  %-14s %9.1f %9.1f %10.2f %10.2f %9.2f\n", qPrintable(tool.name), m, r,
                        fMs > 0 ? m / fMs : 0.0, fMib > 0 ? r / fMib : 0.0, m / megapixels);
        }
    }
    std::printf("\nms per megapixel by size (DXT5)\n  %-14s", "tool");
    const int sides[] = {256, 1024, 2048, 4096, 8192};
    for (int side : sides)
        std::printf(" %8d", side);
    std::printf("\n");
    for (const Tool& tool : tools) {
        std::printf("  %-14s", qPrintable(tool.name));
        for (int side : sides) {
            const auto& row = perMegapixel[tool.name];
            const auto it = row.find(QStringLiteral("dxt5_%1.dds").arg(side));
            if (it == row.end())
                std::printf(" %8s", "-");
            else
                std::printf(" %8.2f", it->second);
        }
        std::printf("\n");
    }
    // A filter that names a folder runs that folder's bench alone.
    auto wanted = [&](const char* folder) { return filter.isEmpty() || filter == folder; };
    if (wanted("pack")) RunFolderBench(corpus + "/pack", runs, env, work.path());
    if (wanted("small"))
        RunSmallFolderBench(corpus + "/small", std::min(runs, 5), env, work.path(), benchFolder);
    if (wanted("thumb")) RunThumbnailBench(corpus + "/thumb", runs, env, work.path());
    if (wanted("many")) RunManyJobsBench(corpus + "/many", std::min(runs, 3), env, work.path());
    if (wanted("rerun")) RunRerunBench(corpus + "/rerun", std::min(runs, 5), env, work.path());
    if (wanted("surfaces"))
        RunSurfacesBench(corpus + "/surfaces", std::min(runs, 5), env, work.path());
    if (wanted("resize")) RunResizeBench(corpus, std::min(runs, 7), env, work.path());
    return 0;
}
