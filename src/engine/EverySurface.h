#pragma once
// "Every surface": each picture a texture holds (items, faces, levels) written
// as its own file through the whole pipeline, one after another.

#include "dds/Surfaces.h"
#include "engine/Pipeline.h"

namespace tarvix {

// Converts every surface of the job's texture in the walk's order, each named
// with its surface's facts. The texture is converted once every surface the
// file holds is written (or kept); the first surface that fails ends it, with
// the surface named in the failure. Surfaces a cut-short file lacks are named
// in result.warning and skipped.
// What the name says of one surface of the walk: its level, item and face, and
// the suffix that tells it from the file's other surfaces.
SurfaceFacts FactsOfSurface(const dds::SurfaceWalk& walk, const dds::Selection& selection);

FileResult ConvertEverySurface(const ConversionRequest& request, const FileJob& job);

} // namespace tarvix
