#include "platform/Console.h"

#include <gtest/gtest.h>

using namespace tarvix;

// A name may hold any byte but "/" and NUL: printed, it must stay on its line and
// never steer the terminal.
TEST(EscapeControls, EveryControlCharacterIsWrittenOut) {
    const struct {
        QString in, out;
    } cases[] = {
        {"plain/path.dds", "plain/path.dds"},
        {"a\nError: fake.dds", "a\\nError: fake.dds"},
        {"tab\there\r", "tab\\there\\r"},
        {QString("esc") + QChar(0x1B) + "[31mred", "esc\\x1b[31mred"},
        {QString("del") + QChar(0x7F) + QChar(0x01), "del\\x7f\\x01"},
        // C1 controls: U+009B is an 8-bit CSI to many terminals.
        {QString("csi") + QChar(0x9B) + "31m" + QChar(0x80) + QChar(0x9F), "csi\\x9b31m\\x80\\x9f"},
        {QString::fromUtf8("café ü €"), QString::fromUtf8("café ü €")},
        // Just past them: a no-break space and the Latin-1 letters are text.
        {QString(QChar(0xA0)) + QChar(0xFF), QString(QChar(0xA0)) + QChar(0xFF)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeControls(c.in), c.out) << c.in.toStdString();
}
