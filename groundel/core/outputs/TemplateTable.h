#pragma once

// The program's 70 kinds of MDI window ("template slots"), numbered from 1: the resource that
// names the window's document string, its frame class and its view class. Slot 1 (the 3D view
// in the stage frame) is the one the document manager knows; the others open further views of
// the open document.

#include <array>
#include <string_view>

namespace Groundel
{

struct STemplateSlot
{
    int resource;
    std::string_view frame;
    std::string_view view;
};

inline constexpr int kTemplateSlots = 70;

const std::array<STemplateSlot, kTemplateSlots>& TemplateSlots();
// Slot 1 to 70; null for any other number.
const STemplateSlot* TemplateSlot(int slot);
// The slot of a view class, 0 when no slot has it.
int SlotOfView(std::string_view viewClass);

// The document string of resource 196: the file type of New, Open and the desktop.
inline constexpr std::string_view kDocumentString =
    "Tarvex Groundel 20.2\nGroundel\nGroundel Document\nGroundel Files (*.gnd)\n.gnd\nGroundel.Document\nGroundel "
    "Document";

} // namespace Groundel
