// The texts the controls draw, recorded for the tests that check every text fits the room its
// control gives it. While a TextRecorder exists, paint::DrawBoxText adds each text it draws.
// Window thread only.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

namespace DUI {

class MControl;

struct DrawnText {
    const MControl* control = nullptr;  // the control being painted; nullptr in pop-up lists
    QString text;                       // the whole text, before any ellipsis
    QFont font;                         // the font it is drawn with
    QRect box;                          // the room it is drawn in, in painting coordinates
    bool wraps = false;                 // word-wrapped over several lines
};

class TextRecorder {
  public:
    TextRecorder();
    ~TextRecorder();
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    const std::vector<DrawnText>& Texts() const { return texts_; }
    void Clear() { texts_.clear(); }

    // Adds to the newest recorder; nothing happens when there is none.
    static void Add(DrawnText text);

  private:
    std::vector<DrawnText> texts_;
    TextRecorder* previous_;
};

// Names the control whose painting runs now, for the record.
class PaintingControl {
  public:
    explicit PaintingControl(const MControl* control);
    ~PaintingControl();
    PaintingControl(const PaintingControl&) = delete;
    PaintingControl& operator=(const PaintingControl&) = delete;
    static const MControl* Current();

  private:
    const MControl* previous_;
};

}  // namespace DUI
