// What the conversion engine library offers the program, and "--info" judged
// with the settings of a run.

#include "core/PluginApi.h"
#include "engine/BatchWorker.h"
#include "engine/ImageFile.h"
#include "engine/Preview.h"
#include "engine/TextureInfo.h"
#include "settings/Vocabulary.h"

#include <memory>

namespace tarvix {

QStringList DescribeTexture(const QString& path, const Settings& settings, bool* converts) {
    QString error;
    const std::unique_ptr<dds::FileSource> source = dds::FileSource::Open(path, &error);
    if (!source) {
        *converts = false;
        return {path, QStringLiteral("  converts: no: ") + error};
    }
    return DescribeSource(path, *source, TextureRequest(settings),
                          settings.ddsSurfaces == kDdsSurfacesAll, converts);
}

} // namespace tarvix

extern "C" const tarvix::EngineApi* tarvix_engine_api() {
    static const tarvix::EngineApi api{&tarvix::BatchWorker, &tarvix::DescribeTexture,
                                       &tarvix::PreviewFile};
    return &api;
}
