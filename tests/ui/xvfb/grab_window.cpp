// Saves a picture of one X11 window (by id, as xdotool prints it) as PNG: the real-window tests
// photograph the running program with it. Usage: tarnwick_grab_window <window id> <png>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <window id> <png>\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QPixmap picture = screen->grabWindow(static_cast<WId>(std::strtoull(argv[1], nullptr, 0)));
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
    return 0;
}
