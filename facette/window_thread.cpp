// The ordered channel to the window thread; see window_thread.h.
#include "facette/window_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <deque>
#include <mutex>

namespace DUI {
namespace {

struct WindowTaskQueue {
    std::mutex lock;
    std::deque<std::function<void()>> tasks;
    bool run_posted = false;  // one run event at a time keeps the order
};

WindowTaskQueue& Queue() {
    static WindowTaskQueue queue;
    return queue;
}

void PostRunEvent();

void RunOne() {
    std::function<void()> task;
    {
        WindowTaskQueue& q = Queue();
        std::lock_guard<std::mutex> guard(q.lock);
        if (q.tasks.empty()) {
            q.run_posted = false;
            return;
        }
        task = std::move(q.tasks.front());
        q.tasks.pop_front();
        // Post the next run before this task starts, so a nested event loop inside it keeps the
        // channel moving.
        if (q.tasks.empty()) {
            q.run_posted = false;
        } else {
            PostRunEvent();
        }
    }
    if (task) task();
}

void PostRunEvent() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &RunOne, Qt::QueuedConnection);
}

}  // namespace

bool PostToWindowThread(std::function<void()> task) {
    WindowTaskQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.lock);
    if (QCoreApplication::instance() == nullptr) return false;
    q.tasks.push_back(std::move(task));
    if (!q.run_posted) {
        q.run_posted = true;
        PostRunEvent();
    }
    return true;
}

bool IsWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

int PendingWindowTasks() {
    WindowTaskQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.lock);
    return int(q.tasks.size());
}

}  // namespace DUI
