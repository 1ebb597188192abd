#pragma once
// Shows the current input as a conversion would write it, before anything is
// written: the picture decoded from the encoded file, its size in pixels and
// bytes, and what the texture holds. The work runs off the window's thread; a
// newer request replaces one that has not started.

#include "core/PluginApi.h"
#include "request/ConversionRequest.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>
#include <thread>

class QComboBox;
class QLabel;
class QScrollArea;

namespace tarvix {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent);
    ~PreviewWindow() override;

    // Converts input with request and shows the result when done: the surface
    // the settings choose, or (surface >= 0) one of the texture's surfaces.
    void Request(std::shared_ptr<const ConversionRequest> request, const QString& input,
                 int surface = -1);
    // Shows a text instead of a picture (no input, or settings that cannot run).
    void ShowText(const QString& text);

    // The picture shown at full size (null while there is none).
    QImage Picture() const { return picture_; }
    // What the last finished request gave.
    const PreviewPicture& Result() const { return result_; }
    bool Working() const { return running_ || pending_.has_value(); }
    QLabel* infoLabel() const { return info_; }
    QLabel* pictureLabel() const { return view_; }
    QLabel* descriptionLabel() const { return description_; }
    // Fit (never enlarged), then 1:1, 2x, 4x and 8x.
    QComboBox* zoomList() const { return zoom_; }
    // The picture as it is on screen, zoom applied (null while there is none).
    QImage ZoomedPicture() const { return shown_; }
    // Whether a checkerboard lies behind the picture: the texture has alpha
    // and the background colour stands in for it.
    bool Checkered() const { return checkered_; }
    // The texture's surfaces, when it holds more than one (hidden otherwise).
    QComboBox* surfaceList() const { return surfaces_; }

Q_SIGNALS:
    // A result (picture or reason) is on screen.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job {
        std::shared_ptr<const ConversionRequest> request;
        QString input;
        int surface = -1;
    };
    // The last request asked for: another surface of it is asked with it.
    std::optional<Job> last_;
    std::thread worker_;
    bool running_ = false;
    std::optional<Job> pending_;
    PreviewPicture result_;
    QImage picture_;
    QImage shown_;
    bool checkered_ = false;
    QScrollArea* area_;
    QLabel* view_;
    QLabel* info_;
    QLabel* description_;
    QComboBox* zoom_;
    QWidget* surfaceRow_;
    QComboBox* surfaces_;

    void StartNext();
    void Finished(PreviewPicture picture, QStringList description);
    void ShowPicture();
};

} // namespace tarvix
