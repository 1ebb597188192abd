#include "engine/Pipeline.h"

#include "dds/DdsReader.h"
#include "engine/EverySurface.h"
#include "engine/ImageFile.h"
#include "engine/PictureBudget.h"
#include "engine/RunOrder.h"
#include "engine/StandardInput.h"
#include "engine/StreamJpeg.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "request/OutputDepth.h"
#include "settings/Vocabulary.h"

#include <bit>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace tarvix {

NameFacts NameFactsFor(const ConversionRequest& request, const FileJob& job,
                       const FileResult& result) {
    NameFacts facts;
    facts.input = job.shownAs.isEmpty() ? job.input : job.shownAs;
    facts.extension = request.conversionType;
    facts.bpp = result.outputBpp;
    facts.width = result.width;
    facts.height = result.height;
    if (job.order) {
        const RunOrder::Numbers numbers = job.order->NumbersFor(job.index);
        facts.counter = numbers.counter;
        facts.random = numbers.random;
    } else {
        facts.counter = request.firstCounter;
        facts.random = request.firstRandom;
    }
    if (job.surface) {
        facts.surface = job.surfaceFacts;
        return facts;
    }
    // The surface the settings choose; its face only the header can tell.
    const Settings& s = request.settings;
    facts.surface.mip = s.ddsMipLevel;
    facts.surface.layer = s.ddsLayer;
    if (NamesFace(s)) {
        QString ignored;
        const std::optional<dds::Info> info = dds::Inspect(job.input, &ignored);
        const dds::Surfaces* sf = info ? &info->surfaces : nullptr;
        if (sf && sf->cube && s.ddsCubeLayout == kDdsCubeFirst && sf->faces)
            facts.surface.face = dds::FaceName(std::countr_zero(unsigned(sf->faces)));
    }
    return facts;
}

dds::Request TextureRequestOf(const Settings& settings, const FileJob& job) {
    dds::Request request = TextureRequest(settings);
    if (job.surface) request.selection = *job.surface;
    return request;
}

bool PrepareOutput(const ConversionRequest& request, const FileJob& job, const NameFacts& facts,
                   FileResult& result, NameStep step) {
    const Settings& settings = request.settings;
    // Expanded once: the clock placeholders would give the check and the save
    // names a second apart.
    const QString name = OutputFileName(facts, settings);
    const QString folder = OutputFolderOf(request.outputFolder, job.subfolder, settings);
    const QString output = folder + name;
    QString kept;
    if (step == NameStep::TakeOnlyToKeep &&
        (job.memory || !KeepsExisting(settings, job.input, output, &kept)))
        return false;
    result.output = output;
    // The mask comes from the user, a profile or config.ini: its name must stay
    // in the output folder, and the picture must never replace its own texture.
    const QString unsafe = UnsafeOutputName(name);
    if (!unsafe.isEmpty()) {
        // Most often the control character comes from the texture's own name.
        result.failure = HasControlCharacter(name) && HasControlCharacter(FileNameOf(job.input))
                             ? QStringLiteral("the name of the input file holds a control "
                                              "character, which an output name may not")
                             : unsafe;
        return false;
    }
    if (SameFile(job.input, result.output)) {
        result.failure =
            QStringLiteral("the output would replace the input file: ") + result.output;
        return false;
    }
    if (job.order && !job.order->Claim(job.index, result.output, job.moreSurfaces)) {
        result.failure = QStringLiteral("another file of this run is saved as ") + result.output;
        return false;
    }
    if (job.memory) return true;
    // The name is this file's now: an output kept as it stands ends it here.
    if (KeepsExisting(settings, job.input, result.output, &result.failure)) {
        result.skipped = true;
        return false;
    }
    if (!OutputMayReplace(result.output, &result.failure)) return false;
    return MakeOutputFolder(request, job, folder, result);
}

bool KeepsExisting(const Settings& settings, const QString& input, const QString& output,
                   QString* reason) {
    if (settings.existingOutput == kExistingReplace) return false;
    struct stat kept {};
    if (::stat(NativePath(output).constData(), &kept) != 0) return false; // nothing there
    if (settings.existingOutput == kExistingSkip) {
        *reason = QStringLiteral("the output exists and is kept (--existing=skip)");
        return true;
    }
    struct stat texture {};
    if (::stat(NativePath(input).constData(), &texture) != 0) return false;
    const auto newer = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    if (newer(texture.st_mtim, kept.st_mtim)) return false;
    *reason = QStringLiteral("the output is not older than the texture and is kept "
                             "(--existing=newer)");
    return true;
}

bool MakeOutputFolder(const ConversionRequest& request, const FileJob& job, const QString& folder,
                      FileResult& result) {
    // A folder's subfolders are recreated below the output folder as needed.
    if (request.settings.keepSubfolders && !job.subfolder.isEmpty()) {
        if (const int error = MakeFolders(folder)) {
            result.failure = QStringLiteral("cannot create the folder %1: %2")
                                 .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
    }
    return true;
}

// The path a file that failed before it was named would have been saved as, for
// the messages: what the mask gives with what is known (a size not yet known
// reads 0). None in a counting run, where the number is not the file's to take.
QString WouldBeOutput(const ConversionRequest& request, const FileJob& job,
                      const FileResult& result) {
    if (job.order && job.order->Numbered()) return QString();
    // Outside a counting run the facts take no number and wait for nothing.
    const QString name = OutputFileName(NameFactsFor(request, job, result), request.settings);
    if (!UnsafeOutputName(name).isEmpty()) return QString();
    return OutputFolderOf(request.outputFolder, job.subfolder, request.settings) + name;
}

uint64_t WholePictureBytes(const ConversionRequest& request, const FileJob& job) {
    QString ignored;
    const std::optional<dds::Info> info =
        dds::Inspect(job.input, &ignored, TextureRequestOf(request.settings, job));
    if (!info) return 0; // refused at once, holding nothing
    // The decoded picture at 32 bits and one step's copy of it; a resize to a
    // larger size or a rotation may hold more for a moment.
    return uint64_t(info->CanvasWidth()) * info->CanvasHeight() * 4 * 2;
}

namespace {

// An output kept as it stands, found before anything is decoded: when the
// name needs nothing of the picture and no earlier file's number, a re-run
// over unchanged textures reads none of them.
bool KeptBeforeDecoding(const ConversionRequest& request, const FileJob& job, FileResult& result) {
    const Settings& s = request.settings;
    if (s.existingOutput == kExistingReplace || NameNeedsPicture(s) ||
        (job.order && job.order->Numbered()))
        return false;
    PrepareOutput(request, job, NameFactsFor(request, job, result), result,
                  NameStep::TakeOnlyToKeep);
    return result.skipped || !result.failure.isEmpty();
}

} // namespace

FileResult ConvertFile(const ConversionRequest& request, const FileJob& job) {
    if (job.input == QLatin1String("-")) {
        // A texture piped in is read into memory first, then converted as a
        // file; "stdin" names it.
        StandardInputTexture texture;
        FileResult failed;
        if (!texture.Read(&failed.failure)) return failed;
        FileJob piped = job;
        piped.input = texture.Path();
        if (piped.shownAs.isEmpty()) piped.shownAs = QStringLiteral("stdin");
        return ConvertFile(request, piped);
    }
    if (request.settings.ddsSurfaces == kDdsSurfacesAll && !job.surface)
        return ConvertEverySurface(request, job);
    FileResult result;
    if (KeptBeforeDecoding(request, job, result)) return result;
    bool done = false;
    if (CanStreamToJpeg(request))
        done = StreamToJpeg(request, job, result) != StreamResult::NotStreamable;
    if (!done) {
        // Every other conversion needs the whole picture, and the image library
        // with it: loaded only for those.
        PictureBudget::Place place;
        if (job.budget)
            place = job.budget->Take(WholePictureBytes(request, job), job.index, [&job] {
                return !job.order || job.order->EarlierSettled(job.index);
            });
        QString error;
        if (const ImageApi* image = Imaging(&error))
            result = image->convertWholePicture(request, job);
        else
            result.failure = QStringLiteral("the image library could not be loaded: ") + error;
    }
    if (!result.converted && result.output.isEmpty())
        result.output = WouldBeOutput(request, job, result);
    return result;
}

} // namespace tarvix
