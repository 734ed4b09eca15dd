// Progress bars. MProgress shows a position within a range; MProgress2 can also run: a lit
// segment sweeps along the bar on each tick of the owner's animation timer. Window thread only.
#pragma once

#include "facette/m_control.h"

namespace DUI {

class MProgress : public MControl {
  public:
    void SetRange(int range);
    int GetRange() const { return range_; }
    // Clamped to 0..range.
    void SetProgress(int position);
    int GetProgress() const { return position_; }

  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }
    void PaintTrack(QPainter& painter) const;

  private:
    int range_ = 100;
    int position_ = 0;
};

class MProgress2 : public MProgress {
  public:
    // Starts (on) or stops the sweep; `sweeps` is how many passes to run, -1 for no end.
    void SetRun(bool on, int sweeps);
    bool IsRunning() const { return running_; }
    void SetProgress(int position);
    void OnMTimer() override;
    bool IsAnimating() const override { return running_; }

  protected:
    void Init() override { AddMTimer(); }
    void OnPaint(QPainter& painter) override;

  private:
    bool running_ = false;
    int sweeps_left_ = 0;
    int phase_ = 0;  // 0..kPhaseSteps
};

}  // namespace DUI
