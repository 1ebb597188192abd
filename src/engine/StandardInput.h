#pragma once
// A texture piped into the program ("-i -"): read into a memory file that the
// reader opens like any other, no further than its header says the file goes.

#include <QString>

namespace tarvix {

class StandardInputTexture {
public:
    StandardInputTexture() = default;
    StandardInputTexture(const StandardInputTexture&) = delete;
    StandardInputTexture& operator=(const StandardInputTexture&) = delete;
    ~StandardInputTexture();

    // False, with the reason, when standard input cannot be read.
    bool Read(QString* reason);
    // The memory file's path, for the reader.
    QString Path() const;

private:
    int fd_ = -1;
};

} // namespace tarvix
