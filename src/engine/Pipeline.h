#pragma once
// One input file to one output file: a function of the run's request and the
// file's job, returning what happened.

#include "dds/DdsHeader.h"
#include "request/ConversionRequest.h"
#include "request/Naming.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QFont;

namespace tarvix {

class PictureBudget;
class RunOrder;

// One file of a run, as the worker hands it to the pipeline.
struct FileJob {
    QString input;
    // What the run calls the input, for its name and messages, when not its
    // path ("stdin" for standard input); empty: the path.
    QString shownAs;
    QString subfolder; // below the run's folder ("a/b/", empty at the top)
    // The file's place in the run's list order, or none for a file converted
    // on its own (it takes the request's first counter and random number).
    RunOrder* order = nullptr;
    size_t index = 0;
    // The text watermark's font of this thread; null: the request's.
    const QFont* font = nullptr;
    // Where a paused run waits, between the steps.
    std::function<void()> betweenSteps;
    // Whether the strip decoder may run on a second thread; off when several
    // files are converted at once and the cores are busy anyway.
    bool decodeAside = true;
    // Where a whole picture takes its place before it is decoded; none: it
    // takes none (a file converted on its own).
    PictureBudget* budget = nullptr;
    // A preview: the encoded file goes here and nothing is written (no file,
    // no folder); the name is still made and checked as for a conversion.
    QByteArray* memory = nullptr;
    // One surface of the texture, whatever the settings choose (a surface of
    // "every surface", or the preview's pick); none: the settings' choice.
    std::optional<dds::Selection> surface;
    // What the name says of that surface.
    SurfaceFacts surfaceFacts;
    // More surfaces of the texture follow this one: its name does not yet
    // let later files of the run take theirs.
    bool moreSurfaces = false;
};

struct FileResult {
    bool converted = false;
    QString failure; // why not, in plain words (empty when converted)
    // The path it was saved as; for a file that failed, the path it was to be
    // saved as (from what was known when it failed; empty in a counting run).
    QString output;
    int32_t sourceBpp = 0;
    int32_t outputBpp = 0;
    int32_t width = 0, height = 0; // of the picture written
    bool streamed = false;         // decoded and encoded strip by strip
    // The output exists and is kept ("Existing Output"): not converted, and
    // no failure either; output names it, failure says why it was kept.
    bool skipped = false;
    // Every surface of a texture: each file written (output is the first), and
    // what the run should hear of besides (surfaces a cut-short file lacks).
    QStringList outputs;
    QString warning;
};

// The picture of the job's texture the settings (or the job) choose, and what
// becomes of its channels.
dds::Request TextureRequestOf(const Settings& settings, const FileJob& job);

// About what a whole-picture conversion of input holds at its peak, for the
// run's budget; 0 for a file that will be refused.
uint64_t WholePictureBytes(const ConversionRequest& request, const FileJob& job);

// Loads the job's input, runs the enabled steps in their fixed order, names the
// output and saves it.
FileResult ConvertFile(const ConversionRequest& request, const FileJob& job);

// What the placeholders of the file stand for, once its depth and size are in
// result. Asked for once per file: in a run that counts converted files it
// waits for the earlier files (see RunOrder) and draws the file's number.
NameFacts NameFactsFor(const ConversionRequest& request, const FileJob& job,
                       const FileResult& result);

// Makes the output name of the file whose picture is ready and checks that it
// may be written (inside the output folder, not the input itself, not taken by
// another file of the run, not an output to keep), creating its subfolder. On
// success result.output holds the path, otherwise result.failure says why (and
// result.skipped is set for an output kept as it stands).
enum class NameStep {
    Take,           // as above
    TakeOnlyToKeep, // nothing at all unless the output is one to keep
};
bool PrepareOutput(const ConversionRequest& request, const FileJob& job, const NameFacts& facts,
                   FileResult& result, NameStep step = NameStep::Take);
// Whether the output that stands at output is kept ("Existing Output": skip,
// or newer when it is not older than the texture); why, in reason.
bool KeepsExisting(const Settings& settings, const QString& input, const QString& output,
                   QString* reason);
// Makes the job's subfolder below the output folder where "Keep Subfolders"
// asks for one; false with the reason in result otherwise.
bool MakeOutputFolder(const ConversionRequest& request, const FileJob& job, const QString& folder,
                      FileResult& result);

} // namespace tarvix
