/*
 * Checks a run's request and turns it into a PreparedRun. Run picks one of three fronts.
 * CommandLine validates each option group in a fixed chain, echoing it, then gathers inputs;
 * Window and Preview take the paths the window gives. Every check reports through Fail, which
 * records a problem and returns false, so checks chain with || and ! and stop at the first
 * failure. Fields such as input_, folder_, type_, font_ and toStandardOutput_ are set by earlier
 * checks and read by later ones, and Finish builds the request only when no problem was recorded.
 */
#include "request/PrepareRun.h"

#include "core/AppInfo.h"
#include "core/FormatRegistry.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "request/FileList.h"
#include "request/OutputDepth.h"
#include "request/Preparer.h"
#include "settings/SettingsTable.h"
#include "settings/ValueParse.h"
#include "settings/Vocabulary.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tarvix {
namespace prepare {

// Why a file named by the user cannot be converted; empty when it can be read.
QString FileProblem(const QString& path) {
    // Checks run from broadest to narrowest, so a missing path reports "does not exist" rather
    // than a type or size problem.
    if (!FileExists(path)) return path + QStringLiteral(" does not exist");
    if (IsFolder(path)) return path + QStringLiteral(" is a folder");
    // IsRegularFile fills reason with text that completes the sentence "PATH is ...".
    if (QString reason; !IsRegularFile(path, &reason))
        return path + QStringLiteral(" is ") + reason;
    // Any size that is not positive counts as empty.
    if (FileSize(path) <= 0) return path + QStringLiteral(" is empty");
    return QString();
}

PreparedRun Preparer::Run() {
    switch (a_.front) {
    case Front::CommandLine:
        CommandLine();
        break;
    case Front::Window:
        Window();
        break;
    case Front::Preview:
        Preview();
        break;
    }
    // out_ is moved out, so a second Run on the same Preparer would start from a moved-from
    // result.
    return std::move(out_);
}

bool Preparer::Fail(RunProblemKind kind, const QString& message, const QString& detail,
                    const QString& subject) {
    // Always false, so a check can end with return Fail(...) and its caller's chain stops.
    out_.problems.push_back({kind, message, detail, subject});
    return false;
}

void Preparer::Echo(const QString& label, const QString& value) const {
    // Without an echo callback nothing is printed, but every check still runs.
    if (a_.echo) a_.echo(label + value);
}

void Preparer::Echo(const char* group, const char* key) const {
    if (!a_.echo) return;
    const SettingDef& def = SettingOf(group, key);
    // Label and value are both formatted from the setting's definition in the settings table.
    a_.echo(EchoLabel(def) + EchoValue(s_, def));
}

void Preparer::EchoJoined(const char* group, const char* key, const QString& value) const {
    if (a_.echo) a_.echo(EchoLabel(SettingOf(group, key)) + value);
}

bool Preparer::Ranged(const char* group, const char* key, const char* name, bool echo) {
    if (echo) Echo(group, key);
    const SettingDef& def = SettingOf(group, key);
    // A value within range needs nothing more; otherwise the message prefers what the user typed
    // over the stored value.
    if (IsInRange(s_, def)) return true;
    const QString range =
        QString::number(def.minimum) + QStringLiteral("..") + QString::number(def.maximum);
    // What was typed, when it did not read as a number.
    if (const QString typed = st_.typedValues.value(QLatin1String(key)); !typed.isNull())
        return Fail(RunProblemKind::Value, QStringLiteral("Invalid %1 value").arg(name),
                    (IsWholeOptionInteger(typed) ? QStringLiteral("\"%1\" is outside %2")
                                                 : QStringLiteral("\"%1\" is not a number in %2"))
                        .arg(typed, range));
    // Real settings print with six significant digits, integer settings as whole numbers.
    const QString value = def.type == FieldType::Real
                              ? QString::number(double(GetReal(s_, def)), 'g', 6)
                              : QString::number(GetNumber(s_, def));
    return Fail(RunProblemKind::Value, QStringLiteral("Invalid %1 value").arg(name),
                QStringLiteral("%1 is outside %2").arg(value, range));
}

void Preparer::CommandLine() {
    // Short-circuit order matters: the first failing check ends the run, and later checks rely on
    // earlier ones, such as input_ set before the output folder and type_ before OutputFormat.
    if (!CommandLineInput() || !CommandLineOutputFolder() || !ConversionType() ||
        !TextureChoices() || !OutputFormat() || !Transforms() || !Adjustments())
        return;
    // The frame has no check of its own, only echoes, printed once the checks before it passed.
    EchoFrame();
    if (!WatermarkSettings() || !Advanced() || !Report()) return;
    // importing is an optional hook, called right before inputs are gathered.
    if (a_.importing) a_.importing();
    // Inputs are gathered only after every setting passed, so a bad option fails before any folder
    // is walked.
    GatherCommandLineInputs();
    // GatherCommandLineInputs records file problems in found_ and may set nothingFound, but it
    // adds no run problem, so Finish still builds a request.
    Finish();
}

bool Preparer::CommandLineInput() {
    auto invalid = [this](const QString& detail) {
        return Fail(RunProblemKind::InputFile, QStringLiteral("Invalid input file"), detail);
    };
    // contains, not equality: a "-" anywhere among several inputs is caught just below.
    const bool standardInput = a_.inputs.contains(QStringLiteral("-"));
    for (const QString& given : a_.inputs)
        Echo(QStringLiteral("Input: "), given);
    if (standardInput && (a_.inputs.size() > 1 || !a_.fileList.isEmpty()))
        return invalid(QStringLiteral("- (standard input) gives the run's one texture; it goes "
                                      "with no other input"));
    // Reading a texture from a terminal would wait for typing, so it is refused up front.
    if (standardInput && ::isatty(STDIN_FILENO))
        return invalid(QStringLiteral("standard input is a terminal: pipe a texture into it "
                                      "(cat a.dds | tarvix -i - -o out)"));
    if (!a_.fileList.isEmpty()) {
        // A list is read whole before anything converts: a scheduler's list
        // that cannot be read is the run's error, not a file's.
        Echo(QStringLiteral("File List: "), a_.fileList);
        list_ = ReadFileList(a_.fileList);
        // An unreadable list, or one past a bound, fails the whole run before anything converts.
        if (!list_.error.isEmpty()) return invalid(list_.error);
        if (!st_.cliBase.isEmpty()) {
            // --base is read only together with a list, resolved from the current folder and kept
            // with a trailing "/", so prefix tests match whole folders.
            base_ = WithSlash(QDir::cleanPath(FromCurrentFolder(st_.cliBase)));
            if (!IsFolder(base_))
                return invalid(QStringLiteral("--base %1 names no folder").arg(st_.cliBase));
        }
    }
    // Set before the single-input cases below, which can only raise it.
    out_.severalInputs = !a_.fileList.isEmpty() || a_.inputs.size() > 1;
    if (a_.inputs.isEmpty()) {
        // No input at all means the current folder, with "/" so that later steps treat it as a
        // folder.
        input_ = QDir::currentPath() + QLatin1Char('/');
        return true;
    }
    if (standardInput) {
        // Named "stdin" for the mask; written into the current folder unless
        // -o says otherwise.
        input_ = QDir::currentPath() + QStringLiteral("/stdin");
        return true;
    }
    // The folder of a relative input is the one the command was started in.
    const QString path = FromCurrentFolder(a_.inputs.first());
    // A single folder counts as several inputs, so -o - is refused for it and the jobs are echoed.
    if (IsFolder(path)) {
        out_.severalInputs = true;
        input_ = WithSlash(path);
        return true;
    }
    input_ = path;
    // With several inputs each is taken or named as a folder run takes its
    // files; one alone must be a texture.
    if (out_.severalInputs) return true;
    // One file alone needs a real extension: "tex" and "tex." both fail here, with a message that
    // depends on whether the file exists.
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return invalid(FileExists(path)
                           ? path + QStringLiteral(" has no extension; textures end in .%1")
                                        .arg(InputExtensions().value(0))
                           : FileProblem(path));
    const QString problem = FileProblem(path);
    // True when there is no problem; otherwise invalid records it and returns false.
    return problem.isEmpty() || invalid(problem);
}

bool Preparer::CommandLineOutputFolder() {
    // Without -o, outputs go to the input's folder.
    QString out = a_.outputFolder.isEmpty() ? FolderOf(input_) : a_.outputFolder;
    Echo(QStringLiteral("Output: "), out);
    auto invalid = [this](const QString& detail) {
        return Fail(RunProblemKind::OutputFolder, QStringLiteral("Invalid output folder"), detail);
    };
    if (out == QLatin1String("-")) {
        // One picture to standard output: named as it would be in the current
        // folder, written nowhere else.
        if (out_.severalInputs)
            return invalid(QStringLiteral("-o - writes one picture to standard output; give one "
                                          "texture (-i FILE or -i -), or an output folder"));
        // Report reads toStandardOutput_ later to refuse --report=- next to -o -.
        toStandardOutput_ = true;
        folder_ = QDir::currentPath() + QLatin1Char('/');
        return true;
    }
    // A relative output folder is taken from the folder the command was
    // started in, like every other path a user types.
    if (!out.startsWith(QLatin1Char('/'))) {
        // A leading "./" is dropped, so "./out" and "out" give the same folder text.
        if (out.startsWith(QLatin1String("./"))) out.remove(0, 2);
        out.prepend(QDir::currentPath() + QLatin1Char('/'));
    }
    out = WithSlash(out);
    if (!IsFolder(out)) {
        // chopped(1) removes the "/" WithSlash added, so messages show the path without it.
        const QString bare = out.chopped(1); // without the "/" a folder gets
        if (FileExists(bare)) return invalid(bare + QStringLiteral(" is not a folder"));
        // "-o out.jpg": the user meant the file's name, which the mask gives.
        const QString ext = ExtensionOf(bare).toLower();
        // A missing path ending in the first output extension, or in any extension the input table
        // maps to jpg, is taken for a file name and answered with the -o and --filename-mask
        // split; "a.jpg" suggests --filename-mask=a.%ext%.
        if (ext == OutputExtensions().value(0) ||
            InputFormat(ext).canonical == QLatin1String("jpg"))
            return invalid(QStringLiteral("%1 does not exist: -o takes the folder to write into, "
                                          "and --filename-mask the file's name (-o %2 "
                                          "--filename-mask=%3)")
                               .arg(bare, FolderOf(bare).chopped(1),
                                    QFileInfo(bare).completeBaseName() + QStringLiteral(".%ext%")));
        return invalid(bare + QStringLiteral(" does not exist; the output folder is not created "
                                             "(mkdir -p %1)")
                                  .arg(bare));
    }
    // Found once, before any file is decoded, rather than once per file after.
    if (::access(NativePath(out).constData(), W_OK | X_OK) != 0)
        return invalid(out + QStringLiteral(" cannot be written to: ") +
                       QString::fromLocal8Bit(std::strerror(errno)));
    // folder_ always ends with "/", from WithSlash above.
    folder_ = out;
    return true;
}

bool Preparer::ConversionType() {
    // Without -c the first output extension is used; only extensions in OutputExtensions pass.
    type_ = a_.conversionType.isEmpty() ? OutputExtensions().value(0) : a_.conversionType;
    Echo(QStringLiteral("Conversion: "), type_);
    if (OutputExtensions().contains(type_)) return true;
    return Fail(RunProblemKind::ConversionType, QStringLiteral("Invalid conversion type"),
                QStringLiteral("%1 is not an output format; there is one: %2 (-c %2)")
                    .arg(type_, OutputExtensions().value(0)));
}

bool Preparer::TextureChoices() {
    Echo("Input", "DDS Load As");
    // Ranged echoes the setting by default before checking it.
    if (!Ranged("Input", "DDS Mip Level", "dds-mip")) return false;
    if (!Ranged("Input", "DDS Layer", "dds-layer")) return false;
    Echo("Input", "DDS Cube Layout");
    Echo("Input", "DDS Normal Map");
    Echo("Input", "DDS Alpha");
    // The background colour is echoed only when alpha is set to use it, but it is validated below
    // in every case.
    if (s_.ddsAlpha == kDdsAlphaBackground) Echo("Input", "DDS Background");
    Echo("Input", "DDS Surfaces");
    Echo("Input", "DDS HDR");
    if (!Ranged("Input", "DDS Exposure", "dds-exposure")) return false;
    Echo("Input", "DDS Channel");
    // Checked whether or not it is in use: a colour that is no colour is a
    // typing slip either way.
    if (IsColorText(s_.ddsBackground)) return true;
    return Fail(RunProblemKind::Value, QStringLiteral("Invalid dds-background value"),
                QStringLiteral("%1 is not a colour: six hexadecimal digits RRGGBB, such as FFFFFF "
                               "for white")
                    .arg(s_.ddsBackground));
}

bool Preparer::OutputFormat() {
    // value_or(0): a type with no depth setting echoes and checks 0, which the message calls
    // automatic.
    const int32_t bpp = BppSettingFor(type_, s_).value_or(0);
    Echo(type_.toUpper() + QStringLiteral(" BPP: "), QString::number(bpp));
    Echo("Output", "JPG Quality");
    Echo("Output", "JPG Chroma");
    Echo("Output", "JPG Save As");
    if (!IsBppAllowed(type_, bpp))
        return Fail(RunProblemKind::Value, QStringLiteral("Invalid %1-bpp value").arg(type_),
                    QStringLiteral("%1 is not one of 0 (automatic), %2")
                        .arg(bpp)
                        .arg(BppList(type_).replace(QLatin1Char(','), QStringLiteral(", "))));
    // Echo is off because JPG Quality was already echoed above.
    return Ranged("Output", "JPG Quality", "jpg-quality", false);
}

bool Preparer::Transforms() {
    if (s_.doImageRotation) {
        Echo("Transform", "Image Rotation Type");
        Echo("Transform", "Image Rotation");
        Echo("Transform", "Image Rotation Back Color");
    }
    if (s_.doImageResize) {
        // Appended to both size messages, so either one states the pairing rule.
        const char* both = " (both in pixels or both in percent)";
        EchoJoined("Transform", "Image Width",
                   QString::number(s_.imageWidth) + QLatin1Char(' ') +
                       CodeToWord(VocabularyKind::SizeUnit, s_.imageWidthUnit));
        // Width is checked first: a zero width, with or without a zero height, lands here with the
        // message telling the two cases apart; a zero height alone fails at the next check.
        if (s_.imageWidth == 0)
            return Fail(RunProblemKind::Width, QStringLiteral("Invalid width value"),
                        (s_.imageHeight == 0
                             ? QStringLiteral("--width and --height need sizes above 0")
                             : QStringLiteral("--height needs --width as well")) +
                            QLatin1String(both));
        EchoJoined("Transform", "Image Height",
                   QString::number(s_.imageHeight) + QLatin1Char(' ') +
                       CodeToWord(VocabularyKind::SizeUnit, s_.imageHeightUnit));
        if (s_.imageHeight == 0)
            return Fail(RunProblemKind::Height, QStringLiteral("Invalid height value"),
                        QStringLiteral("--width needs --height as well") + QLatin1String(both));
        Echo("Transform", "Keep Aspect Ratio");
        Echo("Transform", "Image Resize Type");
        Echo("Transform", "Image Resize Algorithm");
    }
    Echo("Transform", "Do Image Flip Horizontal");
    Echo("Transform", "Do Image Flip Vertical");
    return true;
}

bool Preparer::Adjustments() {
    // The three values are range-checked only while colour correction is on, and the chain stops
    // at the first one out of range.
    if (s_.doImageColorCorrection) {
        if (!Ranged("Adjustment", "Image Brightness", "brightness") ||
            !Ranged("Adjustment", "Image Contrast", "contrast") ||
            !Ranged("Adjustment", "Image Gamma", "gamma"))
            return false;
        Echo("Adjustment", "Image Invert");
    }
    Echo("Adjustment", "Do Image Greyscale");
    if (s_.doImageThreshold) Echo("Adjustment", "Image Threshold");
    return true;
}

void Preparer::EchoFrame() const {
    Echo("Frame", "Do Frame");
    // Sides, colours and opacity are echoed only for a solid frame.
    if (s_.doFrame != kFrameSolid) return;
    for (const char* key :
         {"Solid Left", "Solid Right", "Solid Top", "Solid Bottom", "Solid Left Color",
          "Solid Right Color", "Solid Top Color", "Solid Bottom Color", "Solid Opacity"})
        Echo("Frame", key);
}

bool Preparer::WatermarkSettings() {
    Echo("Watermark", "Do Watermark");
    // X and Y offsets print as "X/Y" under the X offset's label, for example "10/-5".
    const QString offsets = QStringLiteral("%1/%2");
    if (s_.doWatermark == kWatermarkText) {
        for (const char* key :
             {"Text", "Font", "Font Size", "Font Leading", "Font Color", "Font Style",
              "Font Effect", "Text Antialiasing", "Text Alignment", "Text Padding", "Text Opacity",
              "Back Color", "Back Opacity", "Text Boundary", "Text Position"})
            Echo("Watermark", key);
        EchoJoined("Watermark", "Text X Offset", offsets.arg(s_.textXOffset).arg(s_.textYOffset));
        Echo("Watermark", "Text Rotation");
        Echo("Watermark", "Text Size");
        // The font is built here, so a font that cannot be made fails the run before inputs are
        // gathered; font_ is passed on to MakeRequest.
        return WatermarkFont();
    }
    if (s_.doWatermark == kWatermarkImage) {
        for (const char* key :
             {"Image", "Image Greyscale", "Image Opacity", "Image Boundary", "Image Position"})
            Echo("Watermark", key);
        EchoJoined("Watermark", "Image X Offset",
                   offsets.arg(s_.imageXOffset).arg(s_.imageYOffset));
        Echo("Watermark", "Image Rotation");
        Echo("Watermark", "Image Size");
        // The watermark image is checked here; its text-watermark counterpart above builds the
        // font.
        return WatermarkPicture();
    }
    return true;
}

bool Preparer::Advanced() {
    Echo("Advanced", "Filename Mask");
    Echo("Advanced", "File Timestamp");
    if (s_.fileTimestamp == kTimestampCustom) Echo("Advanced", "Custom Timestamp");
    Echo("Advanced", "Keep Subfolders");
    Echo("Advanced", "Existing Output");
    // The jobs that will run, not the setting's 0 for "one per processor".
    if (out_.severalInputs) EchoJoined("Run", "Jobs", QString::number(ResolveJobs(s_, kMaxJobs)));
    // The echo above shows the resolved job count, so the range check itself stays silent.
    return Ranged("Run", "Jobs", "jobs", false);
}

// Where "--report" goes: standard output (not beside a picture written there)
// or a file that may be written, in a folder that exists.
bool Preparer::Report() {
    // Without --report there is nothing to check.
    if (st_.cliReport.isEmpty()) return true;
    Echo(QStringLiteral("Report: "), st_.cliReport);
    auto invalid = [this](const QString& detail) {
        return Fail(RunProblemKind::Report, QStringLiteral("Invalid report file"), detail);
    };
    // Reporting to standard output is refused only when pictures go there too;
    // CommandLineOutputFolder sets toStandardOutput_ earlier in the chain.
    if (st_.cliReport == QLatin1String("-"))
        return !toStandardOutput_ ||
               invalid(QStringLiteral("--report=- and -o - would both write to standard output"));
    const QString path = FromCurrentFolder(st_.cliReport);
    if (!IsFolder(FolderOf(path)))
        return invalid(FolderOf(path) + QStringLiteral(" does not exist"));
    // An existing report path must be a regular file, the only kind that is replaced; a missing
    // one is fine once its folder exists.
    if (FileExists(path) && !IsRegularFile(path))
        return invalid(path + QStringLiteral(" is not a regular file; only one is replaced"));
    return true;
}

// The same rule as in Transforms, without detail text, for the window and preview fronts, which
// skip Transforms.
bool Preparer::ResizeSizes() {
    if (!s_.doImageResize) return true;
    if (s_.imageWidth == 0)
        return Fail(RunProblemKind::Width, QStringLiteral("Invalid width value"));
    if (s_.imageHeight == 0)
        return Fail(RunProblemKind::Height, QStringLiteral("Invalid height value"));
    return true;
}

bool Preparer::WatermarkPicture() {
    if (s_.doWatermark != kWatermarkImage) return true;
    // On the command line an empty image name falls through to the general failure with
    // FileProblem's text; the other fronts get a problem kind of its own.
    if (a_.front != Front::CommandLine && s_.image.isEmpty())
        return Fail(RunProblemKind::EmptyWatermarkImage, QStringLiteral("Invalid watermark image"));
    // An existing path that is not a folder and has a positive size passes; otherwise FileProblem
    // gives the reason as the detail.
    if (FileExists(s_.image) && !IsFolder(s_.image) && FileSize(s_.image) > 0) return true;
    return Fail(RunProblemKind::WatermarkImage, QStringLiteral("Invalid watermark image"),
                FileProblem(s_.image), s_.image);
}

bool Preparer::WatermarkFont() {
    if (s_.doWatermark != kWatermarkText) return true;
    font_ = MakeWatermarkFont(s_);
    if (font_) return true;
    // The font name is the problem's subject, so the front can point at it.
    return Fail(RunProblemKind::WatermarkFont, QStringLiteral("Invalid watermark font"), QString(),
                s_.font);
}

void Preparer::Window() {
    // The inputs as the window shows them: every texture below a folder with
    // its subfolder; a file unless it is empty or no texture (one that does not
    // exist is kept, and fails as the run's file).
    for (const QString& path : a_.inputs) {
        // A folder's files carry their subfolders from the walk; a file named directly gets an
        // empty InputEntry.
        if (IsFolder(path))
            AddInputFolder(path, st_.acceptedExtensions, found_);
        else if (FileSize(path) != 0 &&
                 st_.acceptedExtensions.contains(ExtensionOf(path).toLower()))
            found_.files.insert(path, InputEntry{});
    }
    // Set here so the window sees walk problems even when a check below fails; Finish sets it
    // again from the same list.
    out_.skipped = found_.problems;
    // Unlike the command line, a folder holding a single texture does not count as several inputs.
    out_.severalInputs = found_.files.size() > 1;
    if (found_.files.isEmpty()) {
        Fail(RunProblemKind::NoInputs, QStringLiteral("Empty input files"));
        return;
    }
    // Trimmed, so a field holding only blanks counts as empty.
    const QString typed = a_.outputFolder.trimmed();
    if (typed.isEmpty()) {
        Fail(RunProblemKind::EmptyOutputFolder, QStringLiteral("Empty output folder"));
        return;
    }
    folder_ = WithSlash(typed);
    if (!IsFolder(folder_)) {
        Fail(RunProblemKind::OutputFolder, QStringLiteral("Invalid output folder"), QString(),
             folder_);
        return;
    }
    type_ = a_.conversionType.isEmpty() ? OutputExtensions().value(0) : a_.conversionType;
    // The window front skips the command-line chain, so the checks it still needs run here.
    if (!ResizeSizes() || !WatermarkPicture() || !WatermarkFont()) return;
    Finish();
}

void Preparer::Preview() {
    // The first file Convert would take: the input itself, or the first
    // texture of the first folder that holds one.
    QString input;
    InputEntry entry;
    for (const QString& path : a_.inputs) {
        // A file given directly is taken without any check; a folder gives its first texture in
        // map order, that is, sorted by path.
        if (!IsFolder(path)) {
            input = path;
            break;
        }
        const FolderScan scan = ScanInputFolder(WithSlash(path), st_.acceptedExtensions);
        if (!scan.files.isEmpty()) {
            input = scan.files.firstKey();
            entry = scan.files.first();
            break;
        }
    }
    if (input.isEmpty()) {
        Fail(RunProblemKind::NoInputs, QStringLiteral("Empty input files"));
        return;
    }
    if (!ResizeSizes() || !WatermarkPicture()) return;
    // Nothing is written: a folder not chosen yet is the input's.
    const QString typed = a_.outputFolder.trimmed();
    // With no folder typed, the input's folder is used, so the request still has one.
    folder_ = WithSlash(typed.isEmpty() ? FolderOf(input) : typed);
    type_ = a_.conversionType.isEmpty() ? OutputExtensions().value(0) : a_.conversionType;
    if (!WatermarkFont()) return;
    // Only the one preview file goes into found_, with its subfolder from the walk.
    found_.files.insert(input, entry);
    Finish();
}

void Preparer::Finish() {
    // Any recorded problem means no request at all.
    if (!out_.problems.empty()) return;
    // skipped carries the problems met while gathering, which concern single files and do not end
    // the run.
    out_.skipped = found_.problems;
    out_.request = MakeRequest(s_, found_.files, folder_, type_, st_.counter, st_.randomNumber,
                               font_, a_.options);
    // order_ grows only in Take, which also inserts into found_, so the sizes agree on the command
    // line; window and preview fill found_ directly and leave inputOrder as MakeRequest made it.
    if (order_.size() == found_.files.size()) out_.request->inputOrder = order_;
    out_.request->toStandardOutput = toStandardOutput_;
}

} // namespace prepare

PreparedRun PrepareRun(const RunAsked& asked, const Settings& settings, const RunState& state) {
    // A fresh Preparer is built for each call and used once.
    return prepare::Preparer(asked, settings, state).Run();
}
} // namespace tarvix
