#pragma once
// Every picture a texture holds, one after another: what "every surface"
// writes. The order is item (a cube of a cube array, or a volume slice), then
// face, then level. A cube laid out as a cross or strip is one picture per cube
// and level; under the first-face layout its faces come one by one.

#include "dds/DdsHeader.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarvix::dds {

class Source;

class SurfaceWalk {
public:
    // Reads the header of source (which must outlive the walk); false, with
    // the reason, when the file is no texture the reader takes. The request's
    // level, item and face are ignored; its cube layout decides how a cube's
    // faces come.
    bool Open(const Source& source, const Request& request, QString* error);

    // What the header says (before any surface is chosen).
    const Info& Described() const { return described_; }
    // Every surface the header names, present or not.
    uint64_t Total() const { return total_; }
    // Whether the names of surfaces carry an item, a face, a level.
    bool SeveralItems() const;
    bool FacesOneByOne() const;
    bool SeveralLevels() const { return described_.surfaces.mipLevels > 1; }

    // The next surface the file holds, with what the header says of it as
    // chosen; false once there is none. Surfaces a cut-short file lacks are
    // passed over and counted.
    bool Next(Selection* selection, Info* info);
    // The surfaces passed over so far (all of them once Next gave false), and
    // the first few of them by name.
    uint64_t Missing() const { return missing_; }
    const QStringList& MissingNames() const { return missingNames_; }

    // How a surface is named in messages and listings: "item 2 face nx mip 1",
    // only the parts that tell the file's surfaces apart ("the picture" when
    // there is one).
    QString NameOf(const Selection& selection) const;

private:
    bool Advance(); // moves position_ to the next surface; false at the end
    void PassOver(const Selection& selection);

    const Source* source_ = nullptr;
    Request request_;
    Info described_;
    uint8_t head_[kHeaderBytes + kDx10Bytes] = {};
    size_t headBytes_ = 0;
    uint64_t total_ = 0, done_ = 0, missing_ = 0;
    QStringList missingNames_;
    // The walk's place: item, face (0..5, or 0 for no face), level.
    uint32_t item_ = 0, face_ = 0, mip_ = 0;
    bool started_ = false, ended_ = false;
};

} // namespace tarvix::dds
