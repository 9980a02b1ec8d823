#include "pellar/gui/droplist/LongChoice.h"

#include <wx/choice.h>

#include <algorithm>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace Pellar
{

#ifdef __WXGTK__
namespace
{
// The few GTK and GLib calls used, found in the running program's own libraries (the build has
// no GTK headers); null when the toolkit lacks one, and then the list is left as it is.
struct SGList
{
    void* data;
    SGList* next;
    SGList* prev;
};

template <class Call>
Call Find(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_DEFAULT, name));
}

struct SGtk
{
    using Pointer = void* (*)(void*);
    using Type = unsigned long (*)();
    using Lookup = unsigned (*)(const char*, unsigned long);
    using Block = unsigned (*)(void*, int, unsigned, unsigned, void*, void*, void*);
    using List = SGList* (*)(void*);
    using FreeList = void (*)(SGList*);
    using SetText = void (*)(void*, const char*, ...);
    using Measure = void (*)(void*, void*, int*, int*);
    using FixSize = void (*)(void*, int, int);

    Pointer cellLayoutArea = Find<Pointer>("gtk_cell_layout_get_area");
    List cellLayoutCells = Find<List>("gtk_cell_layout_get_cells");
    Pointer comboModel = Find<Pointer>("gtk_combo_box_get_model");
    Pointer binChild = Find<Pointer>("gtk_bin_get_child");
    Type cellAreaType = Find<Type>("gtk_cell_area_get_type");
    Type treeModelType = Find<Type>("gtk_tree_model_get_type");
    Type cellRendererTextType = Find<Type>("gtk_cell_renderer_text_get_type");
    Type cellViewType = Find<Type>("gtk_cell_view_get_type");
    Lookup signalLookup = Find<Lookup>("g_signal_lookup");
    Block blockMatched = Find<Block>("g_signal_handlers_block_matched");
    List attachedMenus = Find<List>("gtk_menu_get_for_attach_widget");
    FreeList freeList = Find<FreeList>("g_list_free");
    SetText setProperties = Find<SetText>("g_object_set");
    Measure preferredWidth = Find<Measure>("gtk_cell_renderer_get_preferred_width");
    Measure preferredHeight = Find<Measure>("gtk_cell_renderer_get_preferred_height");
    FixSize fixSize = Find<FixSize>("gtk_cell_renderer_set_fixed_size");
    using FindProperty = void* (*)(void*, const char*);
    FindProperty findProperty = Find<FindProperty>("g_object_class_find_property");

    bool Complete() const
    {
        return cellLayoutArea && cellLayoutCells && comboModel && binChild && cellAreaType && treeModelType &&
               cellRendererTextType && cellViewType && signalLookup && blockMatched && attachedMenus && freeList && setProperties &&
               preferredWidth && preferredHeight && fixSize && findProperty;
    }
};

const SGtk* Gtk()
{
    static const SGtk gtk;
    return gtk.Complete() ? &gtk : nullptr;
}

// Whether the instance is of that type or derives from it (g_type_check_instance_is_a).
bool IsA(void* instance, unsigned long type)
{
    using Check = int (*)(void*, unsigned long);
    static const auto check = Find<Check>("g_type_check_instance_is_a");
    return instance && check && check(instance, type) != 0;
}

// The list's text renderer: the one cell its drop-down shows.
void* TextRenderer(const SGtk& gtk, void* combo)
{
    void* renderer = nullptr;
    SGList* cells = gtk.cellLayoutCells(combo);
    for (SGList* cell = cells; cell && !renderer; cell = cell->next)
    {
        if (IsA(cell->data, gtk.cellRendererTextType()))
        {
            renderer = cell->data;
        }
    }
    gtk.freeList(cells);
    return renderer;
}
// Gives the list's menu the model (or none): without one it has no items, and filling or
// emptying the list does not make them one by one (each item follows every row's changes, so n
// rows filled one by one cost n squared); given the model again, it makes them all at once.
void SetMenuModel(const SGtk& gtk, void* combo, void* model)
{
    for (SGList* menu = gtk.attachedMenus(combo); menu; menu = menu->next)
    {
        void* type = *static_cast<void**>(menu->data); // the instance's class
        if (gtk.findProperty(type, "model"))
        {
            gtk.setProperties(menu->data, "model", model, nullptr);
        }
    }
}
} // namespace

void PrepareLongChoice(wxChoice& list, std::size_t entries)
{
    const SGtk* gtk = Gtk();
    void* combo = list.GetHandle();
    if (!gtk || !combo)
    {
        return;
    }
    // The menu's own handlers only, matched by signal and by the menu they were given; each one
    // blocked once however often the list is filled.
    constexpr int kMatch = 1 | 16 | 32; // G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA | G_SIGNAL_MATCH_UNBLOCKED
    void* area = gtk->cellLayoutArea(combo);
    void* model = gtk->comboModel(combo);
    const unsigned applyAttributes = gtk->signalLookup("apply-attributes", gtk->cellAreaType());
    const unsigned rowChanged = gtk->signalLookup("row-changed", gtk->treeModelType());
    for (SGList* menu = gtk->attachedMenus(combo); menu; menu = menu->next)
    {
        if (area && applyAttributes != 0)
        {
            gtk->blockMatched(area, kMatch, applyAttributes, 0, nullptr, nullptr, menu->data);
        }
        if (model && rowChanged != 0)
        {
            gtk->blockMatched(model, kMatch, rowChanged, 0, nullptr, nullptr, menu->data);
        }
    }
    if (std::max<std::size_t>(list.GetCount(), entries) >= kLongChoiceEntries)
    {
        SetMenuModel(*gtk, combo, nullptr);
    }
}

void FitLongChoice(wxChoice& list, const std::vector<wxString>& entries, std::size_t widest)
{
    const SGtk* gtk = Gtk();
    void* combo = list.GetHandle();
    if (gtk && combo)
    {
        SetMenuModel(*gtk, combo, gtk->comboModel(combo));
    }
    void* renderer = gtk && combo ? TextRenderer(*gtk, combo) : nullptr;
    void* view = renderer ? gtk->binChild(combo) : nullptr;
    if (!renderer || !IsA(view, gtk->cellViewType()))
    {
        return;
    }
    // The shown row's size is every row's once they share one, so the list need not walk them
    // all to find its width.
    const auto share = [&](int width, int height)
    {
        gtk->fixSize(renderer, width, height);
        gtk->setProperties(view, "fit-model", width < 0 ? 1 : 0, nullptr);
    };
    share(-1, -1);
    if (entries.size() < kLongChoiceEntries || widest >= entries.size())
    {
        return;
    }
    int width = 0;
    int height = 0;
    const auto measure = [&](const wxString& text)
    {
        gtk->setProperties(renderer, "text", static_cast<const char*>(text.utf8_str()), nullptr);
        int minimum = 0;
        int natural = 0;
        gtk->preferredWidth(renderer, view, &minimum, &natural);
        width = std::max(width, natural);
        gtk->preferredHeight(renderer, view, &minimum, &natural);
        height = std::max(height, natural);
    };
    measure(entries[widest]);
    // Plain ASCII text shares one line height; other scripts may fall back on a taller font, so
    // each such entry is measured (a list of many of them is measured as before).
    constexpr int kMostMeasured = 50;
    int measured = 0;
    for (const wxString& entry : entries)
    {
        if (!entry.IsAscii())
        {
            if (++measured > kMostMeasured)
            {
                return;
            }
            measure(entry);
        }
    }
    share(width, height);
}

void ForgetLongChoice(wxChoice& list)
{
    const SGtk* gtk = Gtk();
    if (gtk && list.GetHandle() && list.GetCount() >= kLongChoiceEntries)
    {
        SetMenuModel(*gtk, list.GetHandle(), nullptr);
    }
}
#else
void PrepareLongChoice(wxChoice&, std::size_t) {}
void FitLongChoice(wxChoice&, const std::vector<wxString>&, std::size_t) {}
void ForgetLongChoice(wxChoice&) {}
#endif

} // namespace Pellar
