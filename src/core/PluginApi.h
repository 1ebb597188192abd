#pragma once
// What each private library offers the program: one table of functions, found
// under its export name. The executable starts with none of them loaded; a run
// asks platform/Plugins.h for the table it needs.

#include "core/BatchProgress.h"
#include "core/RunState.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QFont;
struct FIBITMAP;

namespace tarvix {

struct Settings;
struct ConversionRequest;
struct NameFacts;
struct FileJob;
struct FileResult;

inline constexpr int kPreviewMaxSide = 4096;

// A file converted as a run would convert it, kept in memory.
struct PreviewPicture {
    bool converted = false;
    QString failure;                       // why it would not be converted, in plain words
    QString output;                        // the path it would be saved as
    int outputWidth = 0, outputHeight = 0; // of the picture written
    // The surfaces of the texture, by name, in the order every surface is
    // written (under the cube layout chosen), and the one shown; none for a
    // texture of one surface.
    QStringList surfaces;
    int surface = -1;
    QByteArray encoded; // the output file's bytes
    // The output file decoded again: 32-bit pixels in the byte order of
    // QImage::Format_ARGB32, top row first, width * 4 bytes a row; a picture
    // beyond kPreviewMaxSide is decoded smaller (by the JPEG decoder's own
    // scaling), so a huge texture's preview stays within memory.
    int width = 0, height = 0;
    QByteArray pixels;
};

// The conversion engine: the run, the DDS reader and the streamed JPEG. It
// never links the image library; whole pictures go to the image library's own
// table (ImageApi), loaded only by the runs that need it.
struct EngineApi {
    // Converts the request's input list from the calling thread; the observer,
    // when given, hears of every file, and progress holds the count converted.
    void (*batchWorker)(const ConversionRequest& request, BatchProgress& progress,
                        BatchObserver* observer);
    // What a texture holds, in lines, and whether it converts with the
    // settings' choices ("--info").
    QStringList (*describeTexture)(const QString& path, const Settings& settings, bool* converts);
    // The request's conversion of one input, written nowhere.
    // surface: a place in PreviewPicture::surfaces; -1 the one the settings
    // choose (the first, under every surface).
    PreviewPicture (*previewFile)(const ConversionRequest& request, const QString& input,
                                  int surface);
};

// The conversions on whole pictures (the image library and what it needs):
// every editing step and output format but the streamed JPEG, thumbnails, and
// reading an encoded picture back.
struct ImageApi {
    FileResult (*convertWholePicture)(const ConversionRequest& request, const FileJob& job);
    bool (*writeThumbnail)(const QString& input, const QString& output, int size, QString* reason);
    // 32-bit pixels (QImage::Format_ARGB32 byte order, top row first).
    bool (*decodePicture)(const QByteArray& encoded, int maxSide, int* width, int* height,
                          QByteArray* pixels);
};

// The largest thumbnail, a side.
inline constexpr int kMaxThumbnailSize = 1024;

// Thumbnails: a texture's level of the size asked for written directly, any
// other handed to the image library.
struct ThumbnailApi {
    bool (*writeThumbnail)(const QString& input, const QString& output, int size, QString* reason);
};

// The resize step's own resampler (vector kernels chosen for the processor
// when first used), in a library of its own: the library behind its run-time
// choice of kernels costs milliseconds to load, which a run that does not
// resize should not pay. The pixels are the image library's rescale's.
class Resampler;
struct ResampleApi {
    // One rescale of a srcWidth x srcHeight picture to width x height (its
    // weights made once); null when it cannot be had.
    Resampler* (*create)(int filter, int srcWidth, int srcHeight, int width, int height);
    void (*destroy)(Resampler* resampler);
    // Whether it takes pictures like image (its depth and kind).
    bool (*takes)(const Resampler* resampler, FIBITMAP* image);
    // Rows [first, first + rows) (counted from the top) of the rescale
    // written into the whole result, from a bitmap holding the source's rows
    // [top, bottom) with row top at its row fromTop and column 0 at left.
    bool (*bandInto)(const Resampler* resampler, FIBITMAP* from, int fromTop, int left, int top,
                     int bottom, int first, int rows, FIBITMAP* whole);
    // The source rows [top, bottom) (counted from the top) that rows
    // [first, first + rows) of the rescale are made from.
    bool (*sourceRows)(const Resampler* resampler, int first, int rows, int* top, int* bottom);
    // The same rows into to (row first there, toPitch bytes apart) from rows
    // of channels bytes a pixel (1, 3 or 4): from holds the source's rows
    // [top, bottom), row top first, fromPitch bytes apart.
    bool (*rawBand)(const Resampler* resampler, const uint8_t* from, ptrdiff_t fromPitch,
                    int channels, int top, int bottom, int first, int rows, uint8_t* to,
                    ptrdiff_t toPitch);
    // The rectangle [left, right) x [top, bottom) of image rescaled whole.
    FIBITMAP* (*rescaleRect)(FIBITMAP* image, int width, int height, int left, int top, int right,
                             int bottom, int filter);
    // How far a filter reaches either side, in source pixels of an enlargement.
    double (*filterWidth)(int filter);
};

// A watermark made and placed, for blending on a picture's rows as the image
// library composites it: its pixels (blue, green, red, straight alpha; top row
// first) and where its top-left corner lies. Empty (width 0) when nothing is
// drawn; not usable when only the whole picture can take it.
struct WatermarkStamp {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> bgra;
    bool usable = true;
};

// The drawing of frames and watermarks (2D drawing and fonts).
struct DrawApi {
    FIBITMAP* (*applyFrame)(FIBITMAP* image, int width, int height, const Settings& settings);
    FIBITMAP* (*applyWatermark)(FIBITMAP* image, int width, int height, const NameFacts& facts,
                                const QFont* font, const Settings& settings);
    void (*ensureFontSupport)();
    std::shared_ptr<QFont> (*createWatermarkFont)(const Settings& settings);
    // The watermark for a width x height picture; false when it cannot be
    // made (the picture fails).
    bool (*prepareWatermark)(int width, int height, const NameFacts& facts, const QFont* font,
                             const Settings& settings, WatermarkStamp* stamp);
};

// The windowed mode: runs the main window until the user quits and returns the
// exit status.
using WindowedEntry = int (*)(int argc, char** argv, Settings& settings, RunState& state);

inline constexpr char kEngineLibrary[] = "engine";
inline constexpr char kImageLibrary[] = "image";
inline constexpr char kThumbnailLibrary[] = "thumbnail";
inline constexpr char kDrawLibrary[] = "draw";
inline constexpr char kResampleLibrary[] = "resample";
inline constexpr char kUiLibrary[] = "ui";
// The names under which the libraries export their entries (declared below).
inline constexpr char kEngineApiSymbol[] = "tarvix_engine_api";
inline constexpr char kImageApiSymbol[] = "tarvix_image_api";
inline constexpr char kThumbnailApiSymbol[] = "tarvix_thumbnail_api";
inline constexpr char kDrawApiSymbol[] = "tarvix_draw_api";
inline constexpr char kResampleApiSymbol[] = "tarvix_resample_api";
inline constexpr char kWindowedSymbol[] = "tarvix_run_windowed";

} // namespace tarvix

// The export names. Each is defined by its library; weak here, so a program that
// links the libraries' code in directly (the tests) finds them without loading
// anything.
extern "C" const tarvix::EngineApi* tarvix_engine_api() __attribute__((weak));
extern "C" const tarvix::ImageApi* tarvix_image_api() __attribute__((weak));
extern "C" const tarvix::ThumbnailApi* tarvix_thumbnail_api() __attribute__((weak));
extern "C" const tarvix::DrawApi* tarvix_draw_api() __attribute__((weak));
extern "C" const tarvix::ResampleApi* tarvix_resample_api() __attribute__((weak));
extern "C" int tarvix_run_windowed(int argc, char** argv, tarvix::Settings& settings,
                                   tarvix::RunState& state) __attribute__((weak));
