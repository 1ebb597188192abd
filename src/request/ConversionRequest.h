#pragma once
// A conversion request: everything a run converts and how, fixed once before its
// first file by run preparation (request/PrepareRun.h), which every front end
// calls. The engine only reads it; what happens to each file comes back as a
// result of its own.

#include "core/RunState.h"
#include "settings/Settings.h"

#include <QMap>
#include <QString>
#include <memory>
#include <optional>

class QFont;

namespace tarvix {

// Switches that measurements and tests turn off to prove they change no output.
struct ConversionOptions {
    // Decoding without alpha where the output cannot keep it.
    bool allowOpaqueDecode = true;
    // A conversion without editing steps decoded and encoded at once, by strips.
    bool allowStreaming = true;
};

struct ConversionRequest {
    Settings settings;                // as they stood when the run was asked for
    QMap<QString, InputEntry> inputs; // what to convert
    // The order the run takes them in, when it is not the paths' ("-i" inputs
    // as given, before a list's); empty: the paths' order.
    QStringList inputOrder;
    QString outputFolder;     // ends with "/"
    QString conversionType;   // the output extension
    int32_t formatCode = 0;   // the image library's format of the output
    int32_t outputBpp = 0;    // target bits per pixel; 0: from each file's depth
    int32_t firstCounter = 1; // "%n%" of the first file converted
    int32_t firstRandom = 1;  // "%rnd%" of the first file converted
    // A text watermark's font, made once for the run (each further thread of the
    // run makes its own from the settings: fonts are not shared across threads).
    std::shared_ptr<const QFont> watermarkFont;
    ConversionOptions options;
    // The one picture goes to standard output ("-o -"), not into a file.
    bool toStandardOutput = false;
    // Whatever the inputs need kept open while the run lasts (the texture read
    // from standard input).
    std::shared_ptr<const void> keepAlive;

    bool AutoDepth() const { return outputBpp == 0; }
};

// The threads a run of this many files uses: "Jobs" (by default one per
// processor online), never more than the files.
int ResolveJobs(const Settings& settings, qsizetype files);

// Clears every field but the run mode, restarts the counter at 1, draws a fresh
// random number, empties the input list and rebuilds the accepted extensions.
void ResetRunState(RunState& state);

// A text watermark's font for a run of these settings; null when it cannot be
// made. Making it loads the drawing library; nothing else a run prepares does.
std::shared_ptr<const QFont> MakeWatermarkFont(const Settings& settings);

// A request of these parts, as run preparation (request/PrepareRun.h) fixes it.
ConversionRequest MakeRequest(const Settings& settings, const QMap<QString, InputEntry>& inputs,
                              const QString& outputFolder, const QString& conversionType,
                              int32_t firstCounter, int32_t firstRandom,
                              std::shared_ptr<const QFont> watermarkFont,
                              ConversionOptions options = {});

// The request for state's input list, output folder (resolved) and conversion
// type under these settings, for a caller that gathered and checked them
// itself (tests, the bench). Nothing when a text watermark's font cannot be
// made: the run must not start.
std::optional<ConversionRequest> BuildConversionRequest(const RunState& state,
                                                        const Settings& settings,
                                                        ConversionOptions options = {});

} // namespace tarvix
