#pragma once
// The one way from what a front end was asked to a run: inputs gathered from
// files, folders or a list; the output folder resolved and checked; every value
// that can make a run impossible checked against the settings table; the
// watermark picture and font checked; and the request fixed once, inputs and
// all. The command line, the window and its preview only show what comes back.

#include "core/RunState.h"
#include "request/ConversionRequest.h"
#include "request/InputSelection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarvix {

// Who asks: each keeps its designed checks, in its designed order.
enum class Front : uint8_t {
    CommandLine, // every check, stopping at the first; inputs gathered last
    Window,      // inputs first, then the output folder, the resize and watermark
    Preview,     // the first input only; the output folder is not checked
};

struct RunAsked {
    Front front = Front::CommandLine;
    // Files and folders as given (relative ones from the current folder).
    QStringList inputs;
    // A list of paths ("-" reads standard input); the command line's.
    QString fileList;
    // As typed; empty: the folder of the input (command line and preview).
    QString outputFolder;
    // Empty: the first output extension.
    QString conversionType;
    // The debug echo, a line at a time in the designed order; none when empty.
    std::function<void(const QString&)> echo;
    // Called once every check passed, before the inputs are gathered.
    std::function<void()> importing;
    ConversionOptions options;
};

// What stopped a run before it started. The command line prints "Error: "
// with message and then detail indented; the window shows its own text for
// the kind, naming subject.
enum class RunProblemKind : uint8_t {
    InputFile,         // "Invalid input file"
    NoInputs,          // the window's "Empty input files"
    EmptyOutputFolder, // the window's field is empty
    OutputFolder,      // "Invalid output folder"
    ConversionType,    // "Invalid conversion type"
    Value,             // a setting outside its range: "Invalid jpg-quality value" ...
    Width,             // resize on with no width: "Invalid width value"
    Height,            // "Invalid height value"
    EmptyWatermarkImage,
    WatermarkImage, // "Invalid watermark image"
    WatermarkFont,  // "Invalid watermark font"
    Report,         // "Invalid report file"
};

struct RunProblem {
    RunProblemKind kind;
    QString message; // the command line's designed text after "Error: "
    QString detail;  // what was wrong and what to do; may be empty
    QString subject; // the folder, picture or font the window's text names
};

struct PreparedRun {
    // The problems in the designed order (a run stops at the first, so there
    // is at most one); none when request is set.
    std::vector<RunProblem> problems;
    std::optional<ConversionRequest> request;
    // Inputs named and left out ("PATH does not exist"), each a failure of the
    // run; the window shows them with an empty list.
    QStringList skipped;
    // Whether the inputs came from a folder or a list (the jobs echo, the
    // progress line); false for one file.
    bool severalInputs = false;
    // Why a run found nothing to convert, naming the folder or list, when that
    // is all there is to say ("/x holds no texture (.dds file)").
    QString nothingFound;
};

PreparedRun PrepareRun(const RunAsked& asked, const Settings& settings, const RunState& state);

} // namespace tarvix
