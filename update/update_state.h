// The main window's update facts: the configured addresses, the versions in use, the
// latest versions read from the server and the two update states. The worker's update tasks
// write them; the window thread reads them to word its offers.
// Thread rules: every member function is safe from any thread (one lock, held briefly).
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "update/check_result.h"
#include "update/update_constants.h"

namespace tarnwick {

struct UpdateFacts {
    std::string upgrade_address;         // `url` of `upgrade` in config.xml
    std::string program_version;         // `version` of `software` in config.xml
    std::string latest_program_version;  // emptied at every check
    int program_update_state = update::kStateNotChecked;
    std::string firmware_address;         // `url` of `firmware` in the model's description file
    std::string mouse_firmware_version;   // "%X%02X" of the two bytes the mouse reported
    std::string latest_firmware_version;  // emptied at every check
    int firmware_update_state = update::kStateNotChecked;
    // What the last check of each kind ended with (unset before the first one).
    std::optional<update::CheckResult> program_check;
    std::optional<update::CheckResult> firmware_check;
};

class UpdateState {
  public:
    UpdateFacts Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return facts_;
    }
    // Changes the facts under the lock; `change` must not call back into this object.
    void Update(const std::function<void(UpdateFacts&)>& change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change(facts_);
    }

  private:
    mutable std::mutex mutex_;
    UpdateFacts facts_;
};

}  // namespace tarnwick
