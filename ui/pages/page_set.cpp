/*
 * Builds the main window's page list and makes each page only when first needed. Every call aimed
 * at a page not made yet is kept in that page's slot and replayed in order right after Make
 * creates and prepares it. Keep holds at most one call for each (kind, detail) pair. CallAll and
 * the templated Call both go through it, so a closed page's list cannot grow. Make is the only
 * place a page is created.
 */
#include "ui/pages/page_set.h"

#include <algorithm>

#include "ui/device_main_dlg.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/device_settings_page.h"
#include "ui/pages/lighting_page.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/performance_page.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

template <class P>
PageSet::Entry PageEntry(int container) {
    // The type_index is what Find and Call compare against, so a slot matches only its exact
    // class, never a base class.
    return PageSet::Entry{container, std::type_index(typeid(P)),
                          [](DeviceMainDlg& window) { return std::make_unique<P>(window); }};
}

}  // namespace

std::vector<PageSet::Entry> PageSet::MainWindowPages() {
    // Every walk over the slots follows this order, so made pages are visited and kept calls reach
    // pages in this sequence.
    return {
        PageEntry<ButtonsPage>(kIdButtonsPage),   PageEntry<MacroPage>(kIdMacroPage),
        PageEntry<LightingPage>(kIdLightingPage), PageEntry<DeviceSettingsPage>(kIdDevicePage),
        PageEntry<PerformancePage>(kIdDpiPage),
    };
}

PageSet::PageSet(DeviceMainDlg& window, std::vector<Entry> entries, Prepare prepare)
    : window_(window), prepare_(std::move(prepare)) {
    // slots_ is filled only here and never grows after this, so Slot references a walk holds stay
    // valid when a page is made during it.
    slots_.reserve(entries.size());
    for (Entry& entry : entries) slots_.push_back(Slot{std::move(entry), nullptr, {}});
}

Page& PageSet::Make(Slot& slot) {
    if (slot.page) return *slot.page;
    slot.page = slot.entry.make(window_);
    Page& page = *slot.page;
    // prepare_ runs before the replay so that the page's controls exist when a kept fill reaches
    // them.
    prepare_(page);
    // Once made, the page takes every call at once, so nothing joins the kept list from here.
    std::vector<Kept> kept = std::move(slot.kept);
    // A moved-from vector is only valid but unspecified; clearing it leaves the slot's list surely
    // empty.
    slot.kept.clear();
    for (const Kept& call : kept) call.call(page);
    return page;
}

void PageSet::Keep(Slot& slot, PageCall kind, int detail, std::function<void(Page&)> call) {
    // The older call of the same kind and detail is dropped and the new one goes to the end.
    // Example: kept [Refresh(a), Battery, Refresh(b)], then Refresh(a) again, gives [Battery,
    // Refresh(b), Refresh(a)].
    std::erase_if(slot.kept,
                  [kind, detail](const Kept& kept) { return kept.kind == kind && kept.detail == detail; });
    slot.kept.push_back(Kept{kind, detail, std::move(call)});
}

void PageSet::MakeUntabbed() {
    for (Slot& slot : slots_)
        if (slot.entry.container == 0) Make(slot);
}

Page* PageSet::ForContainer(int container) {
    for (Slot& slot : slots_)
        if (container != 0 && slot.entry.container == container) return &Make(slot);
    return nullptr;
}

void PageSet::MakeAll() {
    for (Slot& slot : slots_) Make(slot);
}

void PageSet::MakeHolding(std::initializer_list<PageCall> kinds) {
    for (Slot& slot : slots_) {
        // Only pages holding a kept call of one of the listed kinds are made; a page with an empty
        // kept list stays unmade.
        const bool holds = std::any_of(slot.kept.begin(), slot.kept.end(), [kinds](const Kept& kept) {
            return std::find(kinds.begin(), kinds.end(), kept.kind) != kinds.end();
        });
        if (holds) Make(slot);
    }
}

void PageSet::CallAll(PageCall kind, int detail, const std::function<void(Page&)>& call) {
    for (Slot& slot : slots_) {
        if (slot.page) {
            call(*slot.page);
        } else {
            // Each unmade slot gets its own copy of `call`, and the copy replaces any earlier call
            // with the same kind and detail.
            Keep(slot, kind, detail, call);
        }
    }
}

bool PageSet::AnyMade(const std::function<bool(Page&)>& visit) {
    for (Slot& slot : slots_)
        if (slot.page && visit(*slot.page)) return true;
    return false;
}

void PageSet::ForEachMade(const std::function<void(Page&)>& visit) {
    for (Slot& slot : slots_)
        if (slot.page) visit(*slot.page);
}

int PageSet::made_count() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.page != nullptr; }));
}

int PageSet::kept_count() const {
    int count = 0;
    for (const Slot& slot : slots_) count += static_cast<int>(slot.kept.size());
    return count;
}

}  // namespace tarnwick::ui
