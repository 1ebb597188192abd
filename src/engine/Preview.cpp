#include "engine/Preview.h"

#include "dds/DdsReader.h"
#include "dds/Surfaces.h"
#include "engine/EverySurface.h"
#include "engine/ImageFile.h"
#include "engine/Pipeline.h"
#include "platform/Plugins.h"
#include "settings/Vocabulary.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvix {
namespace {

// The texture's surfaces into preview, and the one to show into job: the one
// asked for, the settings' own under one surface, the first under every one.
void ChooseSurface(const ConversionRequest& request, int asked, FileJob& job,
                   PreviewPicture& preview) {
    const Settings& s = request.settings;
    QString ignored;
    const std::unique_ptr<dds::FileSource> source = dds::FileSource::Open(job.input, &ignored);
    dds::SurfaceWalk walk;
    if (!source || !walk.Open(*source, TextureRequest(s), &ignored) || walk.Total() < 2) return;
    std::vector<dds::Selection> selections;
    dds::Selection selection;
    dds::Info info;
    // Bounded: a header may name millions of surfaces.
    while (selections.size() < 4096 && walk.Next(&selection, &info)) {
        selections.push_back(selection);
        preview.surfaces << walk.NameOf(selection);
    }
    if (asked < 0 && s.ddsSurfaces != kDdsSurfacesAll) {
        // The settings' surface, converted as a run would; of a cube's faces
        // the walk meets the first the file holds first.
        const auto chosen =
            std::find_if(selections.begin(), selections.end(), [&](const dds::Selection& c) {
                return c.mip == uint32_t(s.ddsMipLevel) && c.layer == uint32_t(s.ddsLayer);
            });
        if (chosen != selections.end()) preview.surface = int(chosen - selections.begin());
        return;
    }
    const size_t shown = asked < 0 ? 0 : size_t(asked);
    if (shown >= selections.size()) return;
    preview.surface = int(shown);
    job.surface = selections[shown];
    // Named as a run writing every surface names it.
    job.surfaceFacts = FactsOfSurface(walk, selections[shown]);
    if (s.ddsSurfaces != kDdsSurfacesAll) job.surfaceFacts.suffix.clear();
}

} // namespace

PreviewPicture PreviewFile(const ConversionRequest& request, const QString& input, int surface) {
    PreviewPicture preview;
    FileJob job;
    job.input = input;
    job.subfolder = request.inputs.value(input).subfolder;
    job.memory = &preview.encoded;
    ChooseSurface(request, surface, job, preview);
    const FileResult result = ConvertFile(request, job);
    preview.output = result.output;
    preview.outputWidth = result.width;
    preview.outputHeight = result.height;
    if (!result.converted) {
        preview.failure =
            result.failure.isEmpty() ? QStringLiteral("conversion failed") : result.failure;
        preview.encoded.clear();
        return preview;
    }
    // What the user will see when opening the file: its own decoder's picture,
    // with the encoder's losses.
    QString error;
    const ImageApi* image = Imaging(&error);
    if (!image || !image->decodePicture(preview.encoded, kPreviewMaxSide, &preview.width,
                                        &preview.height, &preview.pixels)) {
        preview.failure = image
                              ? QStringLiteral("the written file could not be read back to show it")
                              : QStringLiteral("the image library could not be loaded: ") + error;
        return preview;
    }
    preview.converted = true;
    return preview;
}

} // namespace tarvix
