#include "dds/Surfaces.h"

#include "dds/DdsReader.h"

#include <algorithm>
#include <bit>

namespace tarvix::dds {
namespace {

// Names of missing surfaces a message lists before it only counts the rest.
constexpr int kNamedMissing = 6;

uint32_t SlicesAt(const Surfaces& s, uint32_t mip) {
    return std::max(1u, s.depth >> mip);
}

} // namespace

bool SurfaceWalk::Open(const Source& source, const Request& request, QString* error) {
    source_ = &source;
    request_ = request;
    request_.selection = Selection{};
    request_.selection.cube = request.selection.cube;
    headBytes_ = size_t(std::min<uint64_t>(source.Size(), sizeof head_));
    if (!source.Read(0, headBytes_, head_)) {
        *error = QStringLiteral("the file could not be read");
        return false;
    }
    described_.width = 0;
    QString reason;
    // The header alone must be sound; whether its first surface is in the
    // file is the walk's to find out.
    ParseHeader(head_, headBytes_, source.Size(), &reason, request_, &described_);
    if (described_.width == 0) {
        *error = reason;
        return false;
    }
    const Surfaces& s = described_.surfaces;
    if (s.volume) {
        for (uint32_t m = 0; m < s.mipLevels; ++m)
            total_ += SlicesAt(s, m);
    } else {
        const uint64_t faces = FacesOneByOne() ? uint64_t(std::popcount(unsigned(s.faces))) : 1;
        total_ = uint64_t(s.arraySize) * faces * s.mipLevels;
    }
    return true;
}

bool SurfaceWalk::SeveralItems() const {
    const Surfaces& s = described_.surfaces;
    return s.volume ? s.depth > 1 : s.arraySize > 1;
}

bool SurfaceWalk::FacesOneByOne() const {
    return described_.surfaces.cube && request_.selection.cube == CubeLayout::First;
}

bool SurfaceWalk::Advance() {
    const Surfaces& s = described_.surfaces;
    const uint32_t items = s.volume ? s.depth : s.arraySize;
    const uint32_t faces = FacesOneByOne() ? unsigned(s.faces) : 0;
    auto faceHeld = [&](uint32_t f) { return faces == 0 ? f == 0 : (faces >> f & 1u) != 0; };
    auto exists = [&] { return faceHeld(face_) && (!s.volume || item_ < SlicesAt(s, mip_)); };
    if (!started_) {
        started_ = true;
        item_ = face_ = mip_ = 0;
        if (exists()) return true;
    }
    for (;;) {
        if (++mip_ >= s.mipLevels) {
            mip_ = 0;
            if (++face_ >= 6 || faces == 0) {
                face_ = 0;
                if (++item_ >= items) return false;
            }
        }
        if (exists()) return true;
    }
}

void SurfaceWalk::PassOver(const Selection& selection) {
    ++missing_;
    if (missingNames_.size() < kNamedMissing) missingNames_ << NameOf(selection);
}

bool SurfaceWalk::Next(Selection* selection, Info* info) {
    while (!ended_ && Advance()) {
        ++done_;
        Request request = request_;
        request.selection.mip = mip_;
        request.selection.layer = item_;
        request.selection.face = FacesOneByOne() ? int8_t(face_) : int8_t(-1);
        QString reason;
        const std::optional<Info> chosen =
            ParseHeader(head_, headBytes_, source_->Size(), &reason, request);
        if (chosen) {
            *selection = request.selection;
            *info = *chosen;
            return true;
        }
        PassOver(request.selection);
        // Surfaces lie in the file in the walk's order (a volume's slices level
        // by level): after a missing one, every later one is missing too, but
        // for a volume's smaller levels, which lie after all of its largest.
        if (!described_.surfaces.volume || mip_ == 0) {
            const uint64_t rest = total_ - done_;
            missing_ += rest;
            // Named as the walk would meet them, up to the few a message lists.
            while (missingNames_.size() < kNamedMissing && Advance())
                missingNames_ << NameOf(Selection{mip_, item_, request_.selection.cube,
                                                  FacesOneByOne() ? int8_t(face_) : int8_t(-1)});
            ended_ = true;
        }
    }
    ended_ = true;
    return false;
}

QString SurfaceWalk::NameOf(const Selection& selection) const {
    const Surfaces& s = described_.surfaces;
    QStringList parts;
    if (SeveralItems())
        parts << (s.volume ? QStringLiteral("slice %1")
                  : s.cube ? QStringLiteral("cube %1")
                           : QStringLiteral("item %1"))
                     .arg(selection.layer);
    if (FacesOneByOne() && selection.face >= 0)
        parts << QStringLiteral("face ") + FaceName(selection.face);
    if (SeveralLevels()) parts << QStringLiteral("mip %1").arg(selection.mip);
    return parts.isEmpty() ? QStringLiteral("the picture") : parts.join(QLatin1Char(' '));
}

} // namespace tarvix::dds
