#include "engine/EverySurface.h"

#include "dds/DdsReader.h"
#include "dds/Surfaces.h"
#include "engine/ImageFile.h"
#include "settings/Vocabulary.h"

#include <malloc.h>
#include <memory>

namespace tarvix {
SurfaceFacts FactsOfSurface(const dds::SurfaceWalk& walk, const dds::Selection& selection) {
    SurfaceFacts facts;
    facts.mip = int32_t(selection.mip);
    facts.layer = int32_t(selection.layer);
    if (walk.FacesOneByOne() && selection.face >= 0) facts.face = dds::FaceName(selection.face);
    // The parts that tell this file's surfaces apart, in the walk's order.
    if (walk.SeveralItems()) facts.suffix += QLatin1Char('_') + QString::number(facts.layer);
    if (!facts.face.isEmpty()) facts.suffix += QLatin1Char('_') + facts.face;
    if (walk.SeveralLevels()) facts.suffix += QStringLiteral("_mip") + QString::number(facts.mip);
    return facts;
}

namespace {

QString MissingWarning(const dds::SurfaceWalk& walk) {
    QString names = walk.MissingNames().join(QStringLiteral(", "));
    if (walk.Missing() > uint64_t(walk.MissingNames().size()))
        names += QStringLiteral(" and %1 more")
                     .arg(walk.Missing() - uint64_t(walk.MissingNames().size()));
    return QStringLiteral(
               "the file is cut short: %1 of its %2 surfaces are missing and skipped (%3)")
        .arg(walk.Missing())
        .arg(walk.Total())
        .arg(names);
}

} // namespace

FileResult ConvertEverySurface(const ConversionRequest& request, const FileJob& job) {
    // What the file cannot give as a whole is said as for its first surface.
    auto asFirstSurface = [&] {
        FileJob first = job;
        first.surface = dds::Selection{};
        first.surface->cube = TextureRequest(request.settings).selection.cube;
        return ConvertFile(request, first);
    };
    QString reason;
    const std::unique_ptr<dds::FileSource> source = dds::FileSource::Open(job.input, &reason);
    dds::SurfaceWalk walk;
    if (!source || !walk.Open(*source, TextureRequest(request.settings), &reason))
        return asFirstSurface();
    if (job.memory && walk.Total() > 1) {
        // Standard output takes one picture.
        FileResult result;
        result.failure = QStringLiteral("the texture holds %1 surfaces and standard output takes "
                                        "one picture: write them into a folder (-o DIR), or "
                                        "choose one (--dds-surfaces=one with --dds-mip, "
                                        "--dds-layer)")
                             .arg(walk.Total());
        return result;
    }

    FileResult result;
    dds::Selection selection, next;
    dds::Info info, nextInfo;
    bool have = walk.Next(&selection, &info);
    if (!have) return asFirstSurface(); // not even the first surface is there
    int written = 0, kept = 0;
    while (have) {
        const bool more = walk.Next(&next, &nextInfo);
        FileJob one = job;
        one.surface = selection;
        one.surfaceFacts = FactsOfSurface(walk, selection);
        one.moreSurfaces = more;
        const FileResult surface = ConvertFile(request, one);
        // The heap gives back what the surface held: after a freed picture the
        // allocator serves the next, smaller ones from the heap instead of
        // fresh mappings, and the pages of the first would stay with the run.
        ::malloc_trim(0);
        if (written + kept == 0) {
            // The texture's picture, for the report: its first surface.
            result.sourceBpp = surface.sourceBpp;
            result.outputBpp = surface.outputBpp;
            result.width = surface.width;
            result.height = surface.height;
            result.output = surface.output;
        }
        result.streamed = result.streamed || surface.streamed;
        if (surface.converted) {
            ++written;
            result.outputs << surface.output;
        } else if (surface.skipped) {
            ++kept;
            if (result.failure.isEmpty()) result.failure = surface.failure;
        } else {
            // Two surfaces of this texture given one name by the mask: say how
            // to tell them apart.
            const QString failure =
                result.outputs.contains(surface.output)
                    ? QStringLiteral("the file name mask gives it the name of an earlier surface, "
                                     "%1: name the surfaces with %mip%, %layer% and %face%, or "
                                     "with none of them for a suffix")
                          .arg(surface.output)
                    : surface.failure;
            result.failure = walk.NameOf(selection) + QStringLiteral(": ") + failure;
            if (!surface.output.isEmpty()) result.output = surface.output;
            result.skipped = false;
            if (walk.Missing() > 0) result.warning = MissingWarning(walk);
            return result;
        }
        selection = next;
        info = nextInfo;
        have = more;
    }
    result.converted = written > 0;
    result.skipped = written == 0 && kept > 0;
    if (result.converted) result.failure.clear();
    if (!result.outputs.isEmpty()) result.output = result.outputs.first();
    if (walk.Missing() > 0) result.warning = MissingWarning(walk);
    return result;
}

} // namespace tarvix
