#pragma once
// The run preparation's own parts, shared by its two files: the checks in the
// designed order (PrepareRun.cpp) and the gathering of inputs
// (PrepareInputs.cpp).

#include "request/FileList.h"
#include "request/PrepareRun.h"

#include <memory>

namespace tarvix::prepare {

// Why a file named by the user cannot be converted; empty when it can be read.
QString FileProblem(const QString& path);

class Preparer {
public:
    Preparer(const RunAsked& asked, const Settings& settings, const RunState& state)
        : a_(asked), s_(settings), st_(state) {}

    PreparedRun Run();

private:
    const RunAsked& a_;
    const Settings& s_;
    const RunState& st_;
    PreparedRun out_;
    QString input_;  // the file, the folder (with "/") or, for a list, the current folder
    QString folder_; // the output folder, resolved, with "/"
    QString type_;   // the output extension
    std::shared_ptr<const QFont> font_;
    FileList list_; // read before the other checks, as a run's whole input
    QString base_;  // "--base", resolved, with "/"
    FolderScan found_;
    bool toStandardOutput_ = false;
    QStringList order_; // the inputs in the order the run takes them

    bool Fail(RunProblemKind kind, const QString& message, const QString& detail = QString(),
              const QString& subject = QString());
    void Echo(const QString& label, const QString& value) const;
    // A setting's echo, labelled and formatted as the table says.
    // A setting's echo, labelled and formatted as the table says.
    void Echo(const char* group, const char* key) const;
    // A line the table labels whose value joins several settings.
    void EchoJoined(const char* group, const char* key, const QString& value) const;
    // Echoes a ranged setting, then fails with "Invalid NAME value" and "800 is
    // outside 1..100" when it is out of its range (a NaN is never inside).
    bool Ranged(const char* group, const char* key, const char* name, bool echo = true);

    void CommandLine();
    bool CommandLineInput();
    bool CommandLineOutputFolder();
    bool ConversionType();
    bool TextureChoices();
    bool OutputFormat();
    bool Transforms();
    bool Adjustments();
    void EchoFrame() const;
    bool WatermarkSettings();
    bool Advanced();
    bool Report();
    void GatherCommandLineInputs();
    void GatherList();
    void Take(const QString& path, const InputEntry& entry);
    void TakeFolder(const QString& folder, const QString& prefix);
    void TakeFile(const QString& path, const QString& subfolder);
    bool ResizeSizes();
    bool WatermarkPicture();
    bool WatermarkFont();
    void Window();
    void Preview();
    void Finish();
};

} // namespace tarvix::prepare
