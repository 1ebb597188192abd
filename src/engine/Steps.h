#pragma once
// The optional steps of the pipeline, in their order. Each takes the current
// image and returns the image the pipeline continues with: the same one when it
// works in place or is off, a new one (the old released) otherwise, or null when
// the image library could not produce one.

#include "dds/DdsReader.h"
#include "engine/FrameRows.h"
#include "engine/Resizing.h"
#include "settings/Settings.h"

#include <FreeImage.h>
#include <QString>

namespace tarvix {

class PixelStore;

// Whether the rotation step turns the picture (an angle from 1 to 359).
bool Rotates(const Settings& s);
FIBITMAP* ApplyRotation(FIBITMAP* image, const Settings& s);
// The image library's rescale, made by this program's resampler in bands on
// every core for large pictures (by the library itself for what the resampler
// does not take); the pixels are those of the library's one-core rescale.
// With a store, the joined picture takes its memory (fresh pages cost more than
// the rescale).
FIBITMAP* RescaleOnCores(FIBITMAP* image, int width, int height, FREE_IMAGE_FILTER filter,
                         PixelStore* store = nullptr);
FIBITMAP* ApplyResize(FIBITMAP* image, int width, int height, const Settings& s,
                      PixelStore* store = nullptr);
// A reduction that is the first step, made while the texture is decoded: the
// rows of each band go from the file straight into its rescale, so the whole
// source picture is never held. The pixels are those of the whole decode
// through ApplyResize. Null when the texture or the steps do not lend
// themselves to it (rotation, load-as, an enlargement, a small picture, one
// core): the caller then decodes the whole picture. sourceBpp is the depth of
// the decoded texture.
FIBITMAP* DecodeResized(const QString& path, bool opaque, const dds::Request& request,
                        const Settings& s, PixelStore* store, int* sourceBpp);
void ApplyFlips(FIBITMAP* image, const Settings& s);

FIBITMAP* ApplyColorAdjustment(FIBITMAP* image, const Settings& s);
FIBITMAP* ApplyGreyscale(FIBITMAP* image, const Settings& s);
FIBITMAP* ApplyThreshold(FIBITMAP* image, const Settings& s);

// The frame step for the frames FrameInEngine accepts: the picture at 24 bits
// with the bands painted on it, to the byte what the drawing library draws.
FIBITMAP* ApplySolidFrame(FIBITMAP* image, int width, int height, const Settings& s);

// Converts to the JPEG's target bits per pixel (24, or 8 for grey); the old
// image is released when a new one is made. Another target gives no image.
FIBITMAP* ApplyOutputDepth(FIBITMAP* image, int32_t target);

// Replaces image by converted, releasing image when a different bitmap came back.
FIBITMAP* ReplaceImage(FIBITMAP* image, FIBITMAP* converted);

} // namespace tarvix
