// The yardstick of the start-up measurement: a bare Qt window of the main window's size that
// reports its first paint the way the program does, so both are timed by the same script.
#include <QApplication>
#include <QPaintEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "ui/ui_ids.h"

namespace {

class BareWindow final : public QWidget {
  protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (reported_) return;
        reported_ = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "first-paint %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stderr);
    }

  private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(tarnwick::ui::kMainWidth, tarnwick::ui::kMainHeight);
    window.show();
    return QApplication::exec();
}
