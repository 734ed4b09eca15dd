// Page: one page of the main window (buttons, performance, macros, lighting, device settings,
// the profile pop-up). A page creates its controls in its own container, handles the
// notifications of its own control ids and fills itself from the store when the engine asks.
// DeviceMainDlg creates the pages and routes to them; it holds no page logic.
//
// Thread rules: every method runs on the window thread. The engine's DeviceView calls reach a
// page only after the main window handed them to that thread.
#pragma once

#include <cstdint>

#include "device/worker/device_view.h"

namespace tarnwick::ui {

class Page {
  public:
    virtual ~Page() = default;

    // Creates the page's controls in its container (from the main window's InitUI).
    virtual void Create() = 0;
    // Places the controls for a client area of w x h (vertical scale = h / 788).
    virtual void Layout(int w, int h, double vertical_scale) = 0;
    // A control notification; true when the id is the page's and it was handled.
    virtual bool OnMessage(int /*id*/, int /*code*/, std::intptr_t /*value*/) { return false; }
    // A window message (menus 1709..1711, ...); true when handled, with `result` set.
    virtual bool OnWindowMessage(uint32_t /*message*/, uintptr_t /*wparam*/, intptr_t /*lparam*/,
                                 intptr_t& /*result*/) {
        return false;
    }
    // Sets every text of the page from the current language (start, language change, 2022).
    virtual void ApplyTexts() {}
    // The engine asks for a page to be filled again from the store's active profile.
    virtual void Refresh(DevicePage /*page*/) {}
    // A model description was loaded (read the window's copy of what the page needs).
    virtual void DescriptionLoaded() {}
    // The transient windows close: pop-ups, captures and edit focus of the page end.
    virtual void CloseTransient() {}
};

}  // namespace tarnwick::ui
