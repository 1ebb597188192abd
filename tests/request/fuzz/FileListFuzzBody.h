#pragma once
// What the file-list fuzzer does with one input: the bytes fed to the list
// parser in pieces whose sizes the first byte picks, as a pipe hands them
// over. The tests replay the fuzzer's inputs through the same code.

#include "request/FileList.h"

#include <QByteArray>
#include <algorithm>

namespace tarvix {

inline FileList ParseListBytes(const QByteArray& bytes) {
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + (uint8_t(bytes[0]) % 61);
    FileListParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        if (!parser.Feed(bytes.constData() + at, std::min(piece, bytes.size() - at))) break;
    FileList list = parser.Finish(QStringLiteral("fuzz.txt"));
    for (const FileList::Refused& refused : list.refused)
        ListLineProblemText(refused, QStringLiteral("fuzz.txt"));
    return list;
}

} // namespace tarvix
