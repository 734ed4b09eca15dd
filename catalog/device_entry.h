// One supported model, or one connection mode of it, as config.xml lists it.
#pragma once

#include <string>

namespace tarnwick {

inline constexpr int kModeCable = 0;
inline constexpr int kModeReceiver = 1;

// Device types that no catalogue model carries: none selected, and a device the catalogue does
// not know (which still keeps a database of its own).
inline constexpr int kNoDeviceType = 0;
inline constexpr int kUnmatchedDeviceType = 101;

struct DeviceEntry {
    std::string name;
    int device_type = 0;
    std::string device_attr;  // model name for the description and database files
    std::string image;        // full path: skin folder + "device/" + image attribute
    int mode = 0;
    unsigned vid = 0;
    unsigned pid = 0;
    std::string dev_id;
    std::string desc;
    std::string hid_interface;
};

}  // namespace tarnwick
