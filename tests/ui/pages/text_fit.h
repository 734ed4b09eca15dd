// Checks that texts fit the room their controls draw them in: every control of a window is
// painted (shown or not) with a TextRecorder listening, and each recorded text is measured in
// the font it was drawn with. Problems name the language, the text number, the control and the
// overflow in pixels.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "facette/m_control.h"
#include "facette/m_dialog.h"
#include "facette/popup_list.h"
#include "facette/text_record.h"
#include "support/temp_dir.h"

namespace tarnwick::ui::testing {

// The languages shipped in data/language/, by file name.
inline std::vector<int> ShippedLanguageFiles() {
    std::vector<int> lcids;
    for (const auto& entry :
         std::filesystem::directory_iterator(tarnwick::testing::SourceDir() / "data" / "language")) {
        if (entry.path().extension() == ".lan") lcids.push_back(std::stoi(entry.path().stem().string()));
    }
    std::sort(lcids.begin(), lcids.end());
    return lcids;
}

// Paints `control` into a scratch image; the recorder sees what it draws.
inline void PaintControl(const DUI::MControl& control) {
    QWidget* widget = control.Widget();
    const DUI::Rect& rect = control.GetRect();
    if (widget == nullptr || rect.Width() <= 0 || rect.Height() <= 0) return;
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// One text that does not fit.
struct FitProblem {
    std::string where;  // window and control
    std::string text;
    int need = 0;        // pixels the text needs
    int room = 0;        // pixels the control gives it
    bool lines = false;  // the wrapped lines are too high (else the text is too wide)
};

class TextFitChecker {
  public:
    TextFitChecker(const std::filesystem::path& program_folder, int lcid) : lcid_(lcid) {
        const LanguageTable table(program_folder, lcid);
        for (int id : text::kAllTextIds) {
            const std::string wording = table.Text(id);
            if (wording.empty()) continue;
            std::string& numbers = numbers_[wording];
            numbers += (numbers.empty() ? "" : "/") + std::to_string(id);
        }
    }

    // Every control of `window`, its tooltips included.
    void CheckWindow(const DUI::MDialog& window, int tooltip_room) {
        for (const auto& control : window.GetControls()) {
            CheckControl(window, *control);
            CheckTooltip(window, *control, tooltip_room);
        }
    }

    // One control, and the pop-up lists `Open` shows for it (a combo box's items, a menu).
    void CheckControl(const DUI::MWindow& window, const DUI::MControl& control) {
        DUI::TextRecorder recorder;
        PaintControl(control);
        Check(window.GetTitle(), recorder.Texts(), &control);
    }
    void CheckPopups(const DUI::MWindow& window, const DUI::MControl& opener) {
        DUI::TextRecorder recorder;
        for (DUI::PopupList* list : DUI::PopupList::OpenLists()) {
            const DUI::PaintingControl painting(&opener);
            QImage image(list->size(), QImage::Format_ARGB32_Premultiplied);
            list->render(&image);
        }
        Check(window.GetTitle() + " pop-up list of", recorder.Texts(), &opener);
    }

    // A control that shows one of `choices` where it now shows its title (a combo box face):
    // each choice must fit the room the title is drawn in.
    void CheckChoices(const DUI::MWindow& window, const DUI::MControl& control, const std::string& title,
                      const std::vector<std::string>& choices) {
        DUI::TextRecorder recorder;
        PaintControl(control);
        std::vector<DUI::DrawnText> alternatives;
        for (const DUI::DrawnText& drawn : recorder.Texts()) {
            if (drawn.text.toStdString() != title) continue;
            for (const std::string& choice : choices) {
                DUI::DrawnText alternative = drawn;
                alternative.text = QString::fromStdString(choice);
                alternatives.push_back(alternative);
            }
        }
        Check(window.GetTitle(), alternatives, &control);
    }

    const std::vector<FitProblem>& problems() const { return problems_; }
    int checked() const { return int(checked_.size()); }

    std::string Report() const {
        std::ostringstream out;
        for (const FitProblem& p : problems_) {
            out << "language " << lcid_ << ", " << NumberOf(p.text) << ", " << p.where << ": \"" << p.text
                << "\" needs " << p.need << " px " << (p.lines ? "of height" : "of width") << ", has "
                << p.room << " (" << p.need - p.room << " px over)\n";
        }
        return out.str();
    }

  private:
    void Check(const std::string& window, const std::vector<DUI::DrawnText>& texts,
               const DUI::MControl* fallback) {
        for (const DUI::DrawnText& drawn : texts) {
            if (drawn.text.trimmed().isEmpty()) continue;
            const DUI::MControl* control = drawn.control != nullptr ? drawn.control : fallback;
            std::ostringstream where;
            where << window << " control " << (control ? control->GetId() : 0) << " ("
                  << (control ? control->GetClassName() : std::string("?")) << ")";
            const std::string text = drawn.text.toStdString();
            if (!checked_.insert(where.str() + '\n' + text).second) continue;
            const QFontMetrics metrics(drawn.font);
            if (drawn.wraps) {
                const QRect need =
                    metrics.boundingRect(drawn.box, Qt::TextWordWrap | Qt::AlignLeft, drawn.text);
                if (need.width() > drawn.box.width())
                    problems_.push_back({where.str(), text, need.width(), drawn.box.width(), false});
                else if (need.height() > drawn.box.height())
                    problems_.push_back({where.str(), text, need.height(), drawn.box.height(), true});
                continue;
            }
            const int need = metrics.horizontalAdvance(drawn.text);
            if (need > drawn.box.width())
                problems_.push_back({where.str(), text, need, drawn.box.width(), false});
        }
    }

    // Tooltips are single lines in the tooltip font; they must fit across the window.
    void CheckTooltip(const DUI::MDialog& window, const DUI::MControl& control, int room) {
        if (control.GetTooltip().empty()) return;
        const QFontMetrics metrics(QToolTip::font());
        const QString tip = QString::fromStdString(control.GetTooltip());
        int need = 0;
        for (const QString& line : tip.split('\n')) need = std::max(need, metrics.horizontalAdvance(line));
        if (need <= room) return;
        std::ostringstream where;
        where << window.GetTitle() << " tooltip of control " << control.GetId() << " ("
              << control.GetClassName() << ")";
        problems_.push_back({where.str(), control.GetTooltip(), need, room, false});
    }

    // "text N" for a language text, "composed of text N" for a text built around one.
    std::string NumberOf(const std::string& shown) const {
        if (auto it = numbers_.find(shown); it != numbers_.end()) return "text " + it->second;
        std::size_t best_length = 0;
        std::string best;
        for (const auto& [wording, ids] : numbers_) {
            if (wording.size() > best_length && wording.size() >= 2 &&
                shown.find(wording) != std::string::npos) {
                best_length = wording.size();
                best = ids;
            }
        }
        return !best.empty() ? "composed of text " + best : "no text number";
    }

    int lcid_;
    std::map<std::string, std::string> numbers_;  // wording → its numbers, "552/1149"
    std::set<std::string> checked_;
    std::vector<FitProblem> problems_;
};

}  // namespace tarnwick::ui::testing
