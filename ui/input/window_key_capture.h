// WindowKeyCapture: the key capture of a session without X11 (or when TARNWICK_KEY_CAPTURE=window
// asks for it). It sees the keys Qt delivers to the owner window (and the pop-ups above it),
// translated by key position like raw keys, so keys typed into other programs are not seen.
// Window thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/keys/xkb_layout_labels.h"
#include "ui/input/key_capture.h"

class QKeyEvent;
class QWindow;

namespace tarnwick::ui {

class WindowKeyCapture final : public QObject, public KeyCapture {
  public:
    // `layout` names the keyboard layout whose labels character keys get.
    explicit WindowKeyCapture(const keys::LayoutNames& layout = {});
    ~WindowKeyCapture() override;

    void Start(DUI::MWindow* owner, int mode, Sink sink) override;
    void End(DUI::MWindow* owner) override;
    bool IsActive() const override { return active_; }
    int Mode() const override { return active_ ? mode_ : 0; }
    bool IsGlobal() const override { return false; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool BelongsToOwner(const QWindow* window) const;
    void Deliver(const QKeyEvent& key);

    keys::LayoutNames layout_;
    std::unique_ptr<keys::XkbLayoutLabels> labels_;  // made at the first capture
    bool active_ = false;
    DUI::MWindow* owner_ = nullptr;
    // The owner's widget, watched: a window destroyed during a capture takes no more keys.
    QPointer<QWidget> owner_widget_;
    int mode_ = 0;
    Sink sink_;
};

}  // namespace tarnwick::ui
