/*
 * Puts the owner window's icon in the Qt system tray and turns tray events into posted window
 * messages. Add builds the context menu with its single exit action and the icon, then shows it.
 * SetExitText relabels that action, and Remove (also run by the destructor) tears both down.
 * Nothing is called on the owner directly: each event is queued through PostMessage.
 */
#include "ui/tray_icon.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include "base/utf8_text.h"
#include "facette/m_window.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {

TrayIcon::TrayIcon(DUI::MWindow& owner) : owner_(owner) {}

TrayIcon::~TrayIcon() {
    Remove();
}

bool TrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::Add(const DUI::Icon& icon, const std::string& tip, const std::string& exit_text) {
    // A second Add while the icon is shown changes nothing; call Remove first to rebuild it.
    if (added_) return;
    // The lambdas capture a plain pointer to the owner, which must outlive this object and so its
    // connections.
    DUI::MWindow* owner = &owner_;
    menu_ = std::make_unique<QMenu>();
    QObject::connect(menu_->addAction(QString::fromStdString(exit_text)), &QAction::triggered,
                     [owner] { owner->PostMessage(DUI::kWmCommand, kCommandTrayExit, 0); });
    icon_ = std::make_unique<QSystemTrayIcon>();
    icon_->setContextMenu(menu_.get());
    // With a null icon the tray entry shows no image of its own.
    if (!icon.IsNull()) icon_->setIcon(QIcon(QString::fromStdString(icon.GetPath())));
    icon_->setToolTip(QString::fromStdString(CutChars(tip, kTrayTipChars)));
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [owner](QSystemTrayIcon::ActivationReason why) {
                         switch (why) {
                             case QSystemTrayIcon::Trigger:
                                 owner->PostMessage(kMsgTray, kTrayIconId, kTrayLeftDown);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 owner->PostMessage(kMsgTray, kTrayIconId, kTrayLeftDoubleClick);
                                 break;
                             // A right click opens the context menu above; the window's own
                             // menu would be a second one.
                             default:
                                 break;
                         }
                     });
    icon_->show();
    added_ = true;
}

void TrayIcon::SetExitText(const std::string& exit_text) {
    // The exit item is the one action Add puts in the menu, so it is the front action.
    if (!menu_ || menu_->actions().isEmpty()) return;
    menu_->actions().front()->setText(QString::fromStdString(exit_text));
}

void TrayIcon::Remove() {
    // Removing twice, or before Add, does nothing.
    if (!added_) return;
    icon_->hide();
    // The icon goes before the menu it uses as its context menu.
    icon_.reset();
    menu_.reset();
    added_ = false;
}

}  // namespace tarnwick::ui
