// The udev rules that let the user at the seat open the catalogue's mice and receivers: one
// hidraw rule per USB identity of config.xml, tagged "uaccess" and nothing broader. The build
// writes them from the shipped catalogue; the access message names where they are.
// Plain functions; no thread rules.
#pragma once

#include <string>
#include <vector>

namespace tarnwick {

class DeviceCatalog;

// The file name sorts before the seat rules that turn "uaccess" into an access list.
inline constexpr char kUdevRulesFileName[] = "70-tarnwick.rules";
// Beside the program data: "<program folder>/udev/70-tarnwick.rules".
inline constexpr char kUdevRulesFolder[] = "udev";

// The rules text: a header, then per distinct vendor and product identifier a comment naming
// its models and modes and one rule line. Empty catalogue: the header alone.
std::string UdevRulesText(const DeviceCatalog& catalog);

// One rule line for an identity, e.g.
// SUBSYSTEM=="hidraw", ATTRS{idVendor}=="1209", ATTRS{idProduct}=="5a01", TAG+="uaccess"
std::string UdevRuleLine(unsigned vendor_id, unsigned product_id);

// The USB modalias of every distinct identity ("usb:v1209p5A01d*"), in catalogue order, for the
// AppStream metadata that announces the supported hardware.
std::vector<std::string> UsbModaliases(const DeviceCatalog& catalog);

}  // namespace tarnwick
