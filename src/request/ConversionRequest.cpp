/*
 * Builds the request a run hands to the engine and resets the run state it is built from.
 * MakeRequest copies the settings and inputs and derives the output format code and target depth
 * from the conversion type; BuildConversionRequest first makes a text watermark's font when the
 * settings ask for one and gives nothing when it fails. The font is made while the image library
 * loads on a second thread.
 */
#include "request/ConversionRequest.h"

#include "core/FormatRegistry.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "request/InputSelection.h"
#include "request/OutputDepth.h"
#include "settings/Vocabulary.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tarvix {

int ResolveJobs(const Settings& settings, qsizetype files) {
    // The count lies between 1 and the number of files: Jobs 8 with 3 files gives 3, and 0 files
    // or Jobs 0 gives 1.
    return int(std::clamp<qsizetype>(settings.jobs, 1, std::max<qsizetype>(1, files)));
}

void ResetRunState(RunState& state) {
    const RunMode runMode = state.runMode;
    state = RunState();
    // The run mode is the one field carried over from the state as it stood.
    state.runMode = runMode;
    state.programFolder = ProgramFolder();
    state.randomNumber = DrawRandomNumber();
    state.counter = 1;
    state.acceptedExtensions = BuildAcceptedExtensions();
}

std::shared_ptr<const QFont> MakeWatermarkFont(const Settings& settings) {
    // Fonts need the font database, and so an application object; only a run
    // that draws text pays for one.
    // The drawing library links the image library, which whole pictures need
    // too: it is loaded meanwhile, as much of the font set-up is not the
    // loader's work.
    std::thread image;
    try {
        // When no thread can be started, std::thread throws; the font is then made all the same,
        // only without the parallel load.
        image = std::thread([] { Imaging(); });
    } catch (const std::system_error&) {
    }
    std::shared_ptr<const QFont> font;
    if (const DrawApi* draw = Drawing()) {
        draw->ensureFontSupport();
        font = draw->createWatermarkFont(settings);
    }
    // A std::thread still joinable when destroyed ends the program, so the load is waited for
    // before returning.
    if (image.joinable()) image.join();
    return font;
}

ConversionRequest MakeRequest(const Settings& settings, const QMap<QString, InputEntry>& inputs,
                              const QString& outputFolder, const QString& conversionType,
                              int32_t firstCounter, int32_t firstRandom,
                              std::shared_ptr<const QFont> watermarkFont,
                              ConversionOptions options) {
    ConversionRequest request;
    request.settings = settings;
    request.inputs = inputs;
    request.outputFolder = outputFolder;
    request.conversionType = conversionType;
    request.formatCode = OutputFormat(conversionType).formatCode;
    // No depth setting for this type becomes 0, which AutoDepth reads as "from each file's depth".
    request.outputBpp = BppSettingFor(conversionType, settings).value_or(0);
    request.firstCounter = firstCounter;
    request.firstRandom = firstRandom;
    request.watermarkFont = std::move(watermarkFont);
    request.options = options;
    return request;
}

std::optional<ConversionRequest>
BuildConversionRequest(const RunState& state, const Settings& settings, ConversionOptions options) {
    std::shared_ptr<const QFont> font;
    // The font is made only for a text watermark; the assignment inside the test keeps it for the
    // request.
    if (settings.doWatermark == kWatermarkText && !(font = MakeWatermarkFont(settings)))
        return std::nullopt;
    return MakeRequest(settings, state.inputList, state.outputFolder, state.conversionType,
                       state.counter, state.randomNumber, std::move(font), options);
}

} // namespace tarvix
