#include "ui/tray_icon.h"

#include <QIcon>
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

void TrayIcon::Add(const DUI::Icon& icon, const std::string& tip) {
    if (added_) return;
    icon_ = std::make_unique<QSystemTrayIcon>();
    if (!icon.IsNull()) icon_->setIcon(QIcon(QString::fromStdString(icon.GetPath())));
    icon_->setToolTip(QString::fromStdString(CutChars(tip, kTrayTipChars)));
    DUI::MWindow* owner = &owner_;
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [owner](QSystemTrayIcon::ActivationReason why) {
                         switch (why) {
                             case QSystemTrayIcon::Trigger:
                                 owner->PostMessage(kMsgTray, kTrayIconId, kTrayLeftDown);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 owner->PostMessage(kMsgTray, kTrayIconId, kTrayLeftDoubleClick);
                                 break;
                             case QSystemTrayIcon::Context:
                                 owner->PostMessage(kMsgTray, kTrayIconId, kTrayRightUp);
                                 break;
                             default:
                                 break;
                         }
                     });
    icon_->show();
    added_ = true;
}

void TrayIcon::Remove() {
    if (!added_) return;
    icon_->hide();
    icon_.reset();
    added_ = false;
}

}  // namespace tarnwick::ui
