// A USB identity under which a supported model can appear, and the interface through
// which the catalogue hands identities to the HID device manager.
#pragma once

#include <string>

namespace tarnwick {

struct SupportedIdentity {
    unsigned vendor_id = 0;
    unsigned product_id = 0;
    std::string text;  // always empty; kept because the manager's record has it
    int device_type = 0;
    int mode = 0;  // 0 direct (cable), 1 through the receiver
    std::string dev_id;
};

class IdentityRegistry {
  public:
    virtual ~IdentityRegistry() = default;
    virtual void ClearIdentities() = 0;
    virtual void RegisterIdentity(const SupportedIdentity& identity) = 0;
};

}  // namespace tarnwick
