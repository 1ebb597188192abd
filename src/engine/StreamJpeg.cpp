#include "engine/StreamJpeg.h"

#include "engine/FrameRows.h"

#include "dds/DdsReader.h"
#include "engine/ImageFile.h"
#include "engine/Resizing.h"
#include "engine/RunOrder.h"
#include "engine/SaveFlags.h"
#include "platform/Plugins.h"
#include "request/OutputDepth.h"
#include "settings/Vocabulary.h"

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace tarvix {
namespace {

// Rows per strip: a multiple of the block height and of the encoder's 8-row
// units; four strips in flight keep both threads busy with a few MiB at most.
constexpr uint32_t kStripRows = 64;
constexpr size_t kSlots = 4;
constexpr size_t kOutputBuffer = 64 * 1024;
constexpr uint64_t kAsideMinPixels = uint64_t(1) << 20;
// Strips resized side by side, each worker holding the source rows of one.
constexpr unsigned kMaxResizeWorkers = 8;
// How far strips may be made ahead of the encoder while it waits for the
// watermark (the drawing library's loading, some 15 ms, for a picture).
constexpr size_t kAheadBytes = size_t(32) << 20;

// The quality bits the image library reads as named presets instead of a number.
constexpr int kQualityPresets = JPEG_QUALITYSUPERB | JPEG_QUALITYGOOD | JPEG_QUALITYNORMAL |
                                JPEG_QUALITYAVERAGE | JPEG_QUALITYBAD;

// Makes strip k (its rows into slot, pitch bytes apart) on behalf of
// worker w (each worker may keep scratch memory of its own); false on failure.
using StripMaker = std::function<bool(uint32_t k, uint8_t* slot, int worker)>;

// Strips made ahead of the encoder. Worker threads take strips in order and
// fill free slots, any of them finishing first; the encoder empties the slots
// in strip order.
class StripRing {
public:
    StripRing(uint32_t strips, size_t stripBytes, StripMaker make)
        : strips_(strips), stripBytes_(stripBytes), make_(std::move(make)) {}

    uint32_t Strips() const { return strips_; }
    bool ReadFailed() const { return failed_; }

    // With worker threads, two slots a worker and at least four, or as many
    // as ahead bytes hold; without one (a picture of one strip, or no thread
    // to be had) Take makes each strip itself into one slot.
    void Prepare(int workers, size_t ahead) {
        workers_ = workers;
        size_t slots = 1;
        if (workers > 0) {
            slots = std::max<size_t>(kSlots, 2 * size_t(workers));
            slots = std::max(slots,
                             std::min<size_t>(strips_, ahead / std::max<size_t>(1, stripBytes_)));
        }
        // Not cleared: every strip is written whole before it is read, and
        // clearing the run-ahead's tens of megabytes here would keep the
        // workers from starting (the pages are touched by the workers that
        // fill them).
        slots_.clear();
        for (size_t i = 0; i < slots; ++i)
            slots_.emplace_back(new uint8_t[stripBytes_]);
        ready_.assign(slots, uint32_t(-1));
    }

    // A worker's side: strips in turn, until done, failed or cancelled.
    void Produce(int worker) {
        for (;;) {
            uint32_t k = 0;
            {
                std::unique_lock lock(mutex_);
                if (next_ >= strips_ || failed_ || cancelled_) return;
                k = next_++;
                changed_.wait(lock, [&] { return cancelled_ || k - consumed_ < slots_.size(); });
                if (cancelled_) return;
            }
            const bool ok = make_(k, slots_[k % slots_.size()].get(), worker);
            std::lock_guard lock(mutex_);
            if (!ok) {
                failed_ = true;
                changed_.notify_all();
                return;
            }
            ready_[k % slots_.size()] = k;
            changed_.notify_all();
        }
    }

    // The encoder's side: the rows of strip k once made; null when making
    // failed.
    uint8_t* Take(uint32_t k) {
        if (workers_ == 0) {
            failed_ = !make_(k, slots_[0].get(), 0);
            return failed_ ? nullptr : slots_[0].get();
        }
        const size_t slot = k % slots_.size();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failed_ || ready_[slot] == k; });
        return ready_[slot] == k ? slots_[slot].get() : nullptr;
    }

    void Release(uint32_t k) {
        std::lock_guard lock(mutex_);
        consumed_ = k + 1;
        changed_.notify_all();
    }

    void Cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }

private:
    const uint32_t strips_;
    const size_t stripBytes_;
    const StripMaker make_;
    std::vector<std::unique_ptr<uint8_t[]>> slots_;
    std::vector<uint32_t> ready_; // the strip each slot holds, once made
    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t next_ = 0, consumed_ = 0;
    int workers_ = 0;
    bool failed_ = false, cancelled_ = false;
};

// A resize made on the strips: each output strip resampled from the source
// rows it needs, decoded into the worker's own scratch memory (the rows two
// strips share are decoded by both).
class ResizedStrips {
public:
    ResizedStrips(const dds::StripReader& reader, const ResampleApi& api, Resampler* resampler,
                  uint32_t width, uint32_t height)
        : reader_(reader), api_(api), resampler_(resampler), width_(width), height_(height) {}
    ~ResizedStrips() { api_.destroy(resampler_); }
    ResizedStrips(const ResizedStrips&) = delete;
    ResizedStrips& operator=(const ResizedStrips&) = delete;

    bool Make(uint32_t k, uint8_t* slot, int worker) {
        const int first = int(k * kStripRows);
        const int rows = int(std::min(kStripRows, height_ - k * kStripRows));
        int top = 0, bottom = 0;
        if (!api_.sourceRows(resampler_, first, rows, &top, &bottom)) return false;
        uint32_t from = 0;
        const uint32_t count = reader_.RowsCovering(uint32_t(top), uint32_t(bottom), &from);
        const size_t pitch = size_t(reader_.Width()) * 3;
        std::vector<uint8_t>& scratch = scratch_[size_t(worker)];
        try {
            scratch.resize(pitch * count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!reader_.Decode(from, count, scratch.data(), ptrdiff_t(pitch))) return false;
        return api_.rawBand(resampler_, scratch.data() + pitch * (uint32_t(top) - from),
                            ptrdiff_t(pitch), 3, top, bottom, first, rows, slot,
                            ptrdiff_t(width_) * 3);
    }

    void Workers(int count) { scratch_.resize(size_t(std::max(1, count))); }

private:
    const dds::StripReader& reader_;
    const ResampleApi& api_;
    Resampler* const resampler_;
    const uint32_t width_, height_;
    std::vector<std::vector<uint8_t>> scratch_;
};

// libjpeg's destination, writing into the pending output file.
struct Destination {
    jpeg_destination_mgr manager;
    PendingFile* file;
    JOCTET buffer[kOutputBuffer];
};

void InitDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kOutputBuffer;
}

boolean EmptyBuffer(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    // A failed write (a full disk) ends the encoding at once: the rest of the
    // picture could only be thrown away.
    if (!d->file->Write(d->buffer, kOutputBuffer)) ERREXIT(cinfo, JERR_FILE_WRITE);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kOutputBuffer;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->file->Write(d->buffer, kOutputBuffer - d->manager.free_in_buffer);
}

// The library never prints: its errors end the encoding through this jump.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void NoMessage(j_common_ptr, int) {}
void NoOutput(j_common_ptr) {}

// The library's settings for the flags, exactly as the image library sets them
// for a 24-bit picture, so the bytes written are the same.
void Configure(jpeg_compress_struct& cinfo, int flags, double dotsPerMeter) {
    cinfo.in_color_space = JCS_EXT_BGR; // FreeImage's byte order on this platform
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    if ((flags & JPEG_PROGRESSIVE) == JPEG_PROGRESSIVE) jpeg_simple_progression(&cinfo);
    if ((flags & JPEG_OPTIMIZE) == JPEG_OPTIMIZE) cinfo.optimize_coding = TRUE;
    const UINT16 density = UINT16(0.5 + 0.0254 * dotsPerMeter);
    cinfo.X_density = density;
    cinfo.Y_density = density;
    cinfo.density_unit = 1;
    if ((flags & JPEG_BASELINE) == JPEG_BASELINE) {
        cinfo.write_JFIF_header = 0;
        cinfo.write_Adobe_marker = 0;
    }
    // Luma sampling factors; chroma stays 1 x 1. Checked in the library's order.
    auto sampling = [&](int h, int v) {
        cinfo.comp_info[0].h_samp_factor = h;
        cinfo.comp_info[0].v_samp_factor = v;
        for (int c = 1; c < 3; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    };
    if ((flags & JPEG_SUBSAMPLING_411) == JPEG_SUBSAMPLING_411)
        sampling(4, 1);
    else if ((flags & JPEG_SUBSAMPLING_420) == JPEG_SUBSAMPLING_420)
        sampling(2, 2);
    else if ((flags & JPEG_SUBSAMPLING_422) == JPEG_SUBSAMPLING_422)
        sampling(2, 1);
    else if ((flags & JPEG_SUBSAMPLING_444) == JPEG_SUBSAMPLING_444)
        sampling(1, 1);
    const int quality = (flags & 0x7F) == 0 ? 75 : (flags & 0x7F);
    jpeg_set_quality(&cinfo, quality, TRUE);
}

bool ConfigureGuarded(jpeg_compress_struct& cinfo, ErrorManager& errors, int flags) {
    if (setjmp(errors.jump)) return false;
    // The density the whole-picture path writes into the JFIF header.
    Configure(cinfo, flags, kImageLibraryDotsPerMeter);
    return true;
}

// The watermark blended on row y (0 the top) of 24-bit pixels (blue, green,
// red), as the image library composites a canvas over a picture.
void PaintStamp(const WatermarkStamp& stamp, int y, uint8_t* row) {
    if (y < stamp.y || y >= stamp.y + stamp.height) return;
    const uint8_t* mark = stamp.bgra.data() + size_t(y - stamp.y) * size_t(stamp.width) * 4;
    uint8_t* p = row + size_t(stamp.x) * 3;
    for (int x = 0; x < stamp.width; ++x, mark += 4, p += 3)
        for (int c = 0; c < 3; ++c)
            p[c] = CompositeOver(mark[3], mark[c], p[c]);
}

// Encodes every strip of the ring. Kept free of objects with destructors: a
// library error jumps out of it.
bool Encode(jpeg_compress_struct& cinfo, ErrorManager& errors, StripRing& ring, uint32_t height,
            size_t pitch, FrameRows* frame, const WatermarkStamp* stamp) {
    if (setjmp(errors.jump)) return false;
    jpeg_start_compress(&cinfo, TRUE);
    for (uint32_t k = 0; k < ring.Strips(); ++k) {
        uint8_t* strip = ring.Take(k);
        if (!strip) return false;
        const uint32_t rows = std::min(kStripRows, height - k * kStripRows);
        JSAMPROW pointers[kStripRows];
        for (uint32_t r = 0; r < rows; ++r) {
            pointers[r] = strip + pitch * r;
            if (frame) frame->Paint(int(k * kStripRows + r), pointers[r]);
            if (stamp) PaintStamp(*stamp, int(k * kStripRows + r), pointers[r]);
        }
        for (uint32_t done = 0; done < rows;)
            done += jpeg_write_scanlines(&cinfo, pointers + done, rows - done);
        ring.Release(k);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

bool CanStreamToJpeg(const ConversionRequest& request) {
    const Settings& s = request.settings;
    return request.options.allowStreaming && request.options.allowOpaqueDecode &&
           request.formatCode == FIF_JPEG && request.conversionType == QLatin1String("jpg") &&
           (SaveFlagsFor(request.conversionType, s) & kQualityPresets) == 0 && s.ddsLoadAs == 0 &&
           !s.doImageRotation && !s.doImageFlipHorizontal && !s.doImageFlipVertical &&
           !s.doImageColorCorrection && !s.doImageGreyscale && !s.doImageThreshold &&
           // A frame along the edges is painted on the strips as they pass, a
           // watermark blended on them; a resize is made on them.
           (s.doFrame == kFrameNone || FrameBandsInside(s));
}

StreamResult StreamToJpeg(const ConversionRequest& request, const FileJob& job,
                          FileResult& result) {
    std::unique_ptr<dds::StripReader> reader = dds::StripReader::Open(
        job.input, &result.failure, true, TextureRequestOf(request.settings, job));
    if (!reader) {
        // Refused files are refused by the whole-picture path with the same
        // reason; let it say so, once.
        result.failure.clear();
        return StreamResult::NotStreamable;
    }
    const int32_t outputBpp =
        request.AutoDepth() ? AutoDepth(request.conversionType, reader->Bpp()) : request.outputBpp;
    if (reader->Bpp() != 24 || outputBpp != 24) return StreamResult::NotStreamable;
    const Settings& settings = request.settings;
    // A resize is made on the strips by the resampler, for pictures large
    // enough to be worth loading it; the whole-picture path takes the rest
    // (and fails a size beyond the steps' limits with its own reason).
    uint32_t width = reader->Width(), height = reader->Height();
    std::unique_ptr<ResizedStrips> resized;
    if (const auto size = ResizedSize(int(width), int(height), settings)) {
        if (!WithinStepLimits(double(size->first), double(size->second)) ||
            !WorthTheResampler(int(width), int(height), int(size->first), int(size->second)))
            return StreamResult::NotStreamable;
        const ResampleApi* api = Resampling();
        Resampler* resampler =
            api ? api->create(int(ResizeFilter(settings.imageResizeAlgorithm)), int(width),
                              int(height), int(size->first), int(size->second))
                : nullptr;
        if (!resampler) return StreamResult::NotStreamable;
        resized = std::make_unique<ResizedStrips>(*reader, *api, resampler, uint32_t(size->first),
                                                  uint32_t(size->second));
        width = uint32_t(size->first), height = uint32_t(size->second);
    }
    // Bands that cross each other are the drawing library's, on the whole picture.
    const bool framed = settings.doFrame == kFrameSolid;
    if (framed && !FrameInEngine(settings, int(width), int(height)))
        return StreamResult::NotStreamable;
    const size_t pitch = size_t(width) * 3;
    const uint32_t strips = (height + kStripRows - 1) / kStripRows;
    StripRing ring(strips, pitch * std::min(kStripRows, height),
                   [&](uint32_t k, uint8_t* slot, int worker) {
                       if (resized) return resized->Make(k, slot, worker);
                       const uint32_t first = k * kStripRows;
                       return reader->Decode(first, std::min(kStripRows, height - first), slot,
                                             ptrdiff_t(pitch));
                   });
    // Decoding beside the encoder pays for its thread and hand-overs from
    // about a megapixel (measured on two cores: 7-12 % faster at 1024², 15 %
    // at 2048², nothing gained at 256²), and not at all when other files keep
    // the cores busy. A resize, the heavier work, takes a worker per
    // processor.
    const uint64_t decoded = uint64_t(reader->Width()) * reader->Height();
    const bool aside =
        std::max(decoded, uint64_t(width) * height) >= kAsideMinPixels && job.decodeAside;
    int workers = aside ? 1 : 0;
    if (aside && resized)
        workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxResizeWorkers));
    if (resized) resized->Workers(workers);
    const bool watermarked = settings.doWatermark != kWatermarkNone;
    // While the drawing library loads and makes the watermark, the workers
    // make strips ahead, as far as kAheadBytes. A text watermark's font was
    // made with that library before the run, so only the mark itself is
    // waited for: a quarter of the picture ahead keeps the workers busy
    // meanwhile and holds the peak down.
    size_t ahead = 0;
    if (watermarked)
        ahead = settings.doWatermark == kWatermarkText ? std::min(kAheadBytes, pitch * height / 4)
                                                       : kAheadBytes;
    ring.Prepare(workers, ahead);
    struct Workers {
        StripRing& ring;
        std::vector<std::thread> threads;
        ~Workers() {
            ring.Cancel();
            for (std::thread& thread : threads)
                thread.join();
        }
    } running{ring, {}};
    try {
        for (int w = 0; w < workers; ++w)
            running.threads.emplace_back([&ring, w] { ring.Produce(w); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for: those there make every strip; with
        // none the encoder makes them too.
        if (running.threads.empty()) ring.Prepare(0, 0);
    }
    // A watermark is made by the drawing library and blended on the strips;
    // one that cannot be made, or only on the whole picture, goes there (which
    // says why it fails).
    WatermarkStamp stamp;
    if (watermarked) {
        const DrawApi* draw = Drawing();
        if (!draw) return StreamResult::NotStreamable;
        FileResult sized;
        sized.outputBpp = outputBpp;
        sized.width = int32_t(width), sized.height = int32_t(height);
        const NameFacts facts = settings.doWatermark == kWatermarkText
                                    ? NameFactsFor(request, job, sized)
                                    : NameFacts();
        const QFont* font = job.font ? job.font : request.watermarkFont.get();
        if (!draw->prepareWatermark(int(width), int(height), facts, font, settings, &stamp) ||
            !stamp.usable)
            return StreamResult::NotStreamable;
    }
    result.streamed = true;
    result.sourceBpp = 24;
    result.outputBpp = outputBpp;
    result.width = int32_t(width);
    result.height = int32_t(height);
    if (job.betweenSteps) job.betweenSteps();
    PendingFile file;
    // A file that counts converted files is named only once the earlier files
    // are done: it is written first, without a name, so the files of a run
    // still encode side by side.
    const bool nameLater = job.order && job.order->Numbered();
    if (nameLater) {
        const QString folder =
            OutputFolderOf(request.outputFolder, job.subfolder, request.settings);
        if (!MakeOutputFolder(request, job, folder, result) ||
            !file.Open(folder + QStringLiteral("pending.jpg"), &result.failure))
            return StreamResult::Failed;
    } else if (!PrepareOutput(request, job, NameFactsFor(request, job, result), result)) {
        return StreamResult::Failed;
    } else if (job.memory) {
        file.OpenInMemory(job.memory);
    } else if (!file.Open(result.output, &result.failure)) {
        return StreamResult::Failed;
    }

    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ErrorExit;
    errors.manager.emit_message = NoMessage;
    errors.manager.output_message = NoOutput;
    jpeg_create_compress(&cinfo);
    auto destination = std::make_unique<Destination>();
    destination->manager.init_destination = InitDestination;
    destination->manager.empty_output_buffer = EmptyBuffer;
    destination->manager.term_destination = TermDestination;
    destination->file = &file;
    cinfo.dest = &destination->manager;
    cinfo.image_width = width;
    cinfo.image_height = height;

    bool encoded =
        ConfigureGuarded(cinfo, errors, SaveFlagsFor(request.conversionType, request.settings));
    if (encoded) {
        std::optional<FrameRows> frame;
        if (framed) frame.emplace(settings, int(width), int(height));
        encoded =
            Encode(cinfo, errors, ring, height, pitch, frame && !frame->Empty() ? &*frame : nullptr,
                   stamp.width > 0 ? &stamp : nullptr);
    }
    jpeg_destroy_compress(&cinfo);
    if (!encoded) {
        result.failure = file.Failed()       ? file.WriteFailure()
                         : ring.ReadFailed() ? QStringLiteral("the file could not be read")
                                             : QStringLiteral("the JPEG encoder failed");
        file.Abandon();
        return StreamResult::Failed;
    }
    if (nameLater) {
        if (!PrepareOutput(request, job, NameFactsFor(request, job, result), result))
            return StreamResult::Failed;
        file.Rename(result.output);
    }
    result.converted = file.Commit(&result.failure);
    return result.converted ? StreamResult::Saved : StreamResult::Failed;
}

} // namespace tarvix
