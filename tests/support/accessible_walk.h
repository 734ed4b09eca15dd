// Walking Qt's accessible tree the way a screen reader does, from the application down, for tests
// that look for what a reader can reach.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <functional>

namespace tarnwick::testing {

inline QAccessibleInterface* AccessibleApplication() {
    return QAccessible::queryAccessibleInterface(qApp);
}

// Walks the tree from `root` depth first and returns the first interface `match` accepts, or null.
// Every step down is checked both ways: the child names its parent and the parent its index.
inline QAccessibleInterface* FindAccessibleInTree(QAccessibleInterface* root,
                                                  const std::function<bool(QAccessibleInterface*)>& match,
                                                  int depth = 0) {
    if (root == nullptr || depth > 20) return nullptr;
    if (match(root)) return root;
    const int count = root->childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr) continue;
        const std::string names = child->text(QAccessible::Name).toStdString() + " under " +
                                  root->text(QAccessible::Name).toStdString();
        EXPECT_EQ(child->parent(), root) << names;
        EXPECT_EQ(root->indexOfChild(child), i) << names;
        if (QAccessibleInterface* found = FindAccessibleInTree(child, match, depth + 1)) return found;
    }
    return nullptr;
}

// True for the interface of a pop-up window (which Qt itself leaves out of the application).
inline bool IsAccessiblePopup(QAccessibleInterface* acc) {
    auto* widget = qobject_cast<QWidget*>(acc->object());
    return widget != nullptr && widget->windowType() == Qt::Popup;
}

}  // namespace tarnwick::testing
