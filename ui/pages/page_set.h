// PageSet: the pages of the main window, each made when it is first needed: when its tab is
// shown, or when the window or a page asks for it by type. The window paints before any page
// exists, and a page nobody opens costs nothing.
//
// What the window hands a page that is not made yet is kept and given to it right after it is
// made, in call order: the engine's fills, a description load, the values of its DeviceView
// calls. A later call of the same kind replaces the kept one, so nothing grows while a page
// stays closed. A page without a tab container is made with the window.
//
// Thread rules: window thread only. Making a page never moves another one, so a page may be
// made while the set is being walked (a page's fill asking for another page).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <typeindex>
#include <vector>

#include "ui/pages/page.h"

namespace tarnwick::ui {

class DeviceMainDlg;

// Kinds of the calls kept for a page not made yet.
enum class PageCall {
    kRefresh,  // detail: the DevicePage
    kDescriptionLoaded,
    kDpiLimits,
    kHighestRate,
    kStageCount,
    kStage,
    kDpiStages,
    kReportRate,
    kVersions,
    kBattery,
    kConnection,
    kFirmwareLabel,
    kFirmwareButton,
    kCheckResult,
};

class PageSet {
  public:
    using Maker = std::function<std::unique_ptr<Page>(DeviceMainDlg&)>;
    // Readies a page just made: its controls, texts and layout (the window does it).
    using Prepare = std::function<void(Page&)>;

    struct Entry {
        int container;  // the tab container the page fills; 0: none (made with the window)
        std::type_index type;
        Maker make;
    };
    // The pages of the main window, in the order their containers are created (page_set.cpp).
    static std::vector<Entry> MainWindowPages();

    PageSet(DeviceMainDlg& window, std::vector<Entry> entries, Prepare prepare);
    PageSet(const PageSet&) = delete;
    PageSet& operator=(const PageSet&) = delete;

    // Makes the pages that have no tab container (the others wait until they are needed).
    void MakeUntabbed();
    // The page of a tab container, made now if it was not; null when the container has none.
    Page* ForContainer(int container);
    // Makes every page (checks that look at every page's texts or controls).
    void MakeAll();
    // Makes the pages that hold a kept call of one of these kinds (before a language change:
    // the kept texts are worded in the old language, which the page must still recognise).
    void MakeHolding(std::initializer_list<PageCall> kinds);

    // The page of type T, made now if it was not; null when no page is a T. A type several
    // pages could be (an interface) finds only a page already made.
    template <class T>
    T* Find() {
        if (T* made = Made<T>()) return made;
        for (Slot& slot : slots_)
            if (slot.entry.type == std::type_index(typeid(T))) return dynamic_cast<T*>(&Make(slot));
        return nullptr;
    }
    // The page of type T when it has been made, else null.
    template <class T>
    T* Made() const {
        for (const Slot& slot : slots_)
            if (auto* page = dynamic_cast<T*>(slot.page.get())) return page;
        return nullptr;
    }
    // Hands `call` to the page of type T now, or keeps it until that page is made.
    template <class T>
    void Call(PageCall kind, int detail, std::function<void(T&)> call) {
        if (T* made = Made<T>()) {
            call(*made);
            return;
        }
        for (Slot& slot : slots_)
            if (slot.entry.type == std::type_index(typeid(T)))
                Keep(slot, kind, detail,
                     [call = std::move(call)](Page& page) { call(static_cast<T&>(page)); });
    }
    // Hands `call` to every page: the made ones now, the others when they are made.
    void CallAll(PageCall kind, int detail, const std::function<void(Page&)>& call);
    // Runs `visit` on every made page until it returns true; true when one did.
    bool AnyMade(const std::function<bool(Page&)>& visit);
    // Runs `visit` on every made page.
    void ForEachMade(const std::function<void(Page&)>& visit);

    int made_count() const;
    int kept_count() const;

  private:
    struct Kept {
        PageCall kind;
        int detail;
        std::function<void(Page&)> call;
    };
    struct Slot {
        Entry entry;
        std::unique_ptr<Page> page;
        std::vector<Kept> kept;
    };
    Page& Make(Slot& slot);
    static void Keep(Slot& slot, PageCall kind, int detail, std::function<void(Page&)> call);

    DeviceMainDlg& window_;
    Prepare prepare_;
    std::vector<Slot> slots_;  // sized once: a made page never moves
};

}  // namespace tarnwick::ui
